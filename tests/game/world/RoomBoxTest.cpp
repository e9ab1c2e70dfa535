// The room box switching its boundary with the hero inside, the room number on screen, and the
// check trigger raising the room check.
#include "engine/physics/Body2D.h"
#include "engine/physics/CircleCollider.h"
#include "engine/ui/Text.h"
#include "game/world/BoundaryManager.h"
#include "game/world/CheckPlayerPos.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// A 10 × 8 room centred on (0, 4), and a hero that only moves when the test moves it.
const char* kScene = R"({"version":1,"objects":[
    {"name":"Hero","tag":"Player","layer":"Player","position":[50,50],"components":[
        {"type":"Body2D","bodyType":"dynamic","gravityScale":0},{"type":"CircleCollider","radius":0.25}]},
    {"name":"Room","position":[0,4],"children":[
        {"name":"RoomBox","layer":"Ignore Raycast","components":[{"type":"BoxCollider","isTrigger":true,"size":[10,8]},
            {"type":"BoundaryManager","boundary":"../Boundary","LevelNumber":"7","LevelText":"/Canvas/Level",
             "LevelTextPause":"/Canvas/Pause"}]},
        {"name":"Boundary","active":false,"components":[{"type":"BoxCollider","isTrigger":true,"size":[10,8]}]}]},
    {"name":"Check","position":[20,0],"components":[{"type":"BoxCollider","isTrigger":true,"size":[2,2]},
        {"type":"CheckPlayerPos"}]},
    {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
        {"name":"Level","components":[{"type":"UiRect"},{"type":"Text","text":"-"}]},
        {"name":"Pause","components":[{"type":"UiRect"},{"type":"Text","text":"-"}]}]}]})";

struct Room {
    test::TestWorld w;
    Room()
    {
        w.load(kScene);
        w.step();
    }
    void heroAt(float x, float y)
    {
        w.find("/Hero")->setPosition(eng::Vec3(x, y, 0));
        w.step();
    }
    bool boundaryOn() { return w.find("/Room/Boundary")->activeSelf(); }
    std::string& text(const char* path) { return w.find(path)->getComponent<eng::Text>()->text; }
};

TEST(RoomBox, BoundaryIsOnOnlyStrictlyInsideTheBox)
{
    struct Case {
        float x, y;
        bool inside;
    };
    // The box spans x -5..5 and y 0..8.
    const Case cases[] = {{0, 4, true},   {-4.99f, 0.01f, true}, {4.99f, 7.99f, true},
                          {-5, 4, false}, {5, 4, false},         {0, 0, false},
                          {0, 8, false},  {5.01f, 4, false},     {0, -0.01f, false}};
    Room r;
    for (const Case& c : cases) {
        r.heroAt(c.x, c.y);
        EXPECT_EQ(r.boundaryOn(), c.inside) << c.x << ", " << c.y;
    }
}

TEST(RoomBox, RoomNumberIsWrittenOnEachEntry)
{
    Room r;
    EXPECT_EQ(r.text("/Canvas/Level"), "-");
    r.heroAt(0, 4);
    EXPECT_EQ(r.text("/Canvas/Level"), "7");
    EXPECT_EQ(r.text("/Canvas/Pause"), "7");
    r.text("/Canvas/Level") = "other room";
    r.heroAt(1, 4);
    EXPECT_EQ(r.text("/Canvas/Level"), "other room") << "written once per entry, not every frame";
    r.heroAt(0, 8); // on the edge counts as outside
    r.heroAt(0, 4);
    EXPECT_EQ(r.text("/Canvas/Level"), "7");
}

// A stack of 12 rooms of 10 × 8 (room k spans y 8k..8k+8), every room box on its own.
std::string stackScene(int rooms)
{
    std::string s = R"({"version":1,"objects":[
        {"name":"Hero","tag":"Player","layer":"Player","position":[50,-50],"components":[
            {"type":"Body2D","bodyType":"dynamic","gravityScale":0},{"type":"CircleCollider","radius":0.25}]})";
    for (int k = 0; k < rooms; ++k) {
        const std::string n = std::to_string(k);
        s += R"(,{"name":"Room)" + n + R"(","position":[0,)" + std::to_string(8 * k + 4) + R"(],"children":[
            {"name":"RoomBox","layer":"Ignore Raycast","components":[{"type":"BoxCollider","isTrigger":true,
             "size":[10,8]},{"type":"BoundaryManager","boundary":"../Boundary","LevelNumber":")" +
             n + R"(","LevelText":"/Canvas/Level"}]},
            {"name":"Boundary","active":)" +
             (k % 3 == 0 ? "true" : "false") + R"(,"components":[
             {"type":"BoxCollider","isTrigger":true,"size":[10,8]}]}]})";
    }
    return s + R"(,{"name":"Canvas","components":[{"type":"Canvas"}],"children":[
        {"name":"Level","components":[{"type":"UiRect"},{"type":"Text","text":"-"}]}]}]})";
}

// However many rooms there are, each frame every room's boundary is on exactly while the hero is
// strictly inside its box: walking through, jumping far, standing on edges, a room box moved by code
// and room boxes switched off and on again.
TEST(RoomBox, EveryRoomOfAStackFollowsTheHeroFrameByFrame)
{
    constexpr int kRooms = 12;
    test::TestWorld w;
    w.load(stackScene(kRooms));
    auto boundary = [&](int k) { return w.find("/Room" + std::to_string(k) + "/Boundary"); };
    auto box = [&](int k) { return w.find("/Room" + std::to_string(k) + "/RoomBox"); };
    auto expectRooms = [&](float x, float y, const char* what) {
        for (int k = 0; k < kRooms; ++k) {
            const eng::Object* b = box(k);
            const float cy = b->position().y, cx = b->position().x;
            const bool inside = cx - 5 < x && x < cx + 5 && cy - 4 < y && y < cy + 4;
            const bool managed = b->getComponent<game::BoundaryManager>()->isActiveAndEnabled();
            if (managed) {
                EXPECT_EQ(boundary(k)->activeSelf(), inside)
                    << what << ": room " << k << " at " << x << ", " << y;
            }
        }
    };
    auto heroAt = [&](float x, float y, const char* what) {
        w.find("/Hero")->setPosition(eng::Vec3(x, y, 0));
        w.step();
        expectRooms(x, y, what);
    };
    w.step();
    expectRooms(50, -50, "first frame: the rooms the scene switched on go off");
    for (float y = 0.5f; y < 8 * kRooms; y += 0.75f)
        heroAt(0, y, "walking up");
    heroAt(0, 8 * 3, "on the edge of rooms 2 and 3");
    heroAt(0, 8 * 10.5f, "jump to room 10");
    heroAt(0, 4, "back to room 0");
    heroAt(5, 12, "on a side edge");
    heroAt(-60, 12, "beside the stack");

    // A room box moved by code from under the hero (rooms near the hero see their box anew).
    heroAt(0, 8 * 7 + 4, "in room 7");
    box(7)->setPosition(eng::Vec3(30, 8 * 7 + 4, 0));
    heroAt(0, 8 * 7 + 4.5f, "room 7's box moved away");
    heroAt(30, 8 * 7 + 4, "in room 7's box where it is now");
    heroAt(0, 8 * 2 + 4, "in room 2");

    // A switched-off room box leaves its boundary as it is; switched on again it catches up.
    heroAt(0, 8 * 5 + 4, "in room 5");
    box(5)->getComponent<game::BoundaryManager>()->setEnabled(false);
    heroAt(0, 8 * 9 + 4, "room 5's box switched off");
    EXPECT_TRUE(boundary(5)->activeSelf()) << "nobody switches room 5 off";
    box(5)->getComponent<game::BoundaryManager>()->setEnabled(true);
    w.step();
    expectRooms(0, 8 * 9 + 4, "room 5's box on again");
    EXPECT_EQ(w.find("/Canvas/Level")->getComponent<eng::Text>()->text, "9");

    // One room box is called per frame for all of them; switched off, the next one takes over.
    auto called = [&] {
        int n = 0;
        for (int k = 0; k < kRooms; ++k)
            n += box(k)->getComponent<game::BoundaryManager>()->frameCalls();
        return n;
    };
    EXPECT_EQ(called(), 1);
    EXPECT_TRUE(box(0)->getComponent<game::BoundaryManager>()->frameCalls());
    box(0)->getComponent<game::BoundaryManager>()->setEnabled(false);
    EXPECT_EQ(called(), 2) << "the switched-off one and the next";
    heroAt(0, 8 * 4 + 4, "room 0's box switched off: room 1's runs them");
    heroAt(0, 8 * 11 + 4, "up to room 11");
    box(0)->getComponent<game::BoundaryManager>()->setEnabled(true);
    heroAt(0, 4, "room 0's box on again");
    EXPECT_EQ(called(), 1);
}

TEST(CheckTrigger, OnlyTheHerosEntryRaisesTheRoomCheck)
{
    Room r;
    eng::Object* other = r.w.scene().createObject("Crate", nullptr);
    other->setPosition(eng::Vec3(30, 0, 0));
    other->addComponent<eng::Body2D>()->setGravityScale(0);
    other->addComponent<eng::CircleCollider>();
    r.w.step();
    other->setPosition(eng::Vec3(20, 0, 0));
    r.w.step(2);
    EXPECT_FALSE(game::CheckPlayerPos::CheckPos) << "an untagged body";

    r.heroAt(20, 0);
    r.w.step();
    EXPECT_TRUE(game::CheckPlayerPos::CheckPos);
    game::CheckPlayerPos::CheckPos = false;
    r.heroAt(20.2f, 0); // staying inside is no new entry
    r.heroAt(50, 50);   // nor is leaving
    r.w.step(2);
    EXPECT_FALSE(game::CheckPlayerPos::CheckPos);
}

} // namespace
