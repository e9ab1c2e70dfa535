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
