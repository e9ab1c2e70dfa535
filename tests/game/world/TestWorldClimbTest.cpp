// The test world played through: the scripted climb from room 1 to room 6, with the rooms around the
// hero switching on and off, the camera framing each room, the room number on screen and the zone's
// music changing.
#include "engine/assets/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "engine/runtime/InputScript.h"
#include "engine/ui/Text.h"
#include "game/world/LevelManager.h"
#include "game/world/ProgressKeys.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int kRooms = 6;

struct Climb {
    test::TestWorld w;
    eng::InputScript script;
    long long frame = 0;
    Climb()
    {
        std::string error;
        // The save point places the hero from the store: a run that starts where the scene puts it.
        game::set(w.prefs(), game::keys::posX, -5.0f);
        game::set(w.prefs(), game::keys::posY, 1.0f);
        EXPECT_TRUE(w.engine().scenes().loadNow("testworld", error)) << error;
        EXPECT_TRUE(script.loadFile(EMBERLEAP_FIXTURES_DIR "/rooms_testworld_climb.script", error)) << error;
    }
    void step()
    {
        w.input().beginFrame();
        script.apply(w.engine(), ++frame);
        w.engine().frame(0.02f);
    }
    eng::Object* room(int n, const char* part)
    {
        return w.find("/World/Room" + std::to_string(n) + "/" + part);
    }
    // The active room's index, -1 when the hero is in none.
    int activeRoom()
    {
        int found = -1;
        for (int n = 0; n < kRooms; ++n)
            if (room(n, "Boundary")->activeSelf()) {
                EXPECT_EQ(found, -1) << "two boundaries active at frame " << frame;
                found = n;
            }
        return found;
    }
};

TEST(TestWorld, TheMapFillsTheRoomListsByNumber)
{
    Climb c;
    auto* level = c.w.find("/LevelManager")->getComponent<game::LevelManager>();
    ASSERT_EQ(level->Boundarys.size(), size_t(kRooms));
    for (int n = 0; n < kRooms; ++n) {
        EXPECT_EQ(level->GridPlatforms[size_t(n)].get(), c.room(n, "Platforms"));
        EXPECT_EQ(level->GridBackgrounds[size_t(n)].get(), c.room(n, "Background"));
        EXPECT_EQ(level->Boundarys[size_t(n)].get(), c.room(n, "Boundary"));
        // Numbered from 0 at the bottom, 15 units each.
        EXPECT_FLOAT_EQ(c.room(n, "Boundary")->position().y, 15.0f * n + 7.5f) << "room " << n;
    }
}

TEST(TestWorld, ScriptedClimbStreamsTheRoomsAndFramesEachOne)
{
    Climb c;
    auto* level = c.w.find("/LevelManager")->getComponent<game::LevelManager>();
    const eng::Object* hero = c.w.find("/Player");
    const eng::Object* camera = c.w.find("/Main Camera");
    ASSERT_TRUE(hero && camera && level);
    bool visited[kRooms] = {};
    bool heard[kRooms] = {};
    int before = -1;
    for (int i = 0; i < 6800; ++i) {
        c.step();
        const int r = c.activeRoom();
        const bool settled = r == before; // the camera may follow a new boundary one frame late
        before = r;
        if (r < 0)
            continue;
        visited[r] = true;
        EXPECT_TRUE(c.room(r, "Platforms")->activeSelf()) << "the hero's room is on, frame " << c.frame;
        if (c.w.find("/Canvas/LevelText")->getComponent<eng::Text>()->text == std::to_string(r + 1))
            heard[r] = true;
        if (!settled)
            continue;
        // The camera's box stays inside the active room's boundary.
        const eng::Bounds room = c.room(r, "Boundary")->getComponent<eng::BoxCollider>()->bounds();
        const eng::Vec2 half = camera->getComponent<eng::BoxCollider>()->size() * 0.5f;
        const eng::Vec3 p = camera->position();
        EXPECT_GE(p.y - half.y, room.min.y - 1e-3f) << "frame " << c.frame;
        EXPECT_LE(p.y + half.y, room.max.y + 1e-3f) << "frame " << c.frame;
        EXPECT_GE(p.x - half.x, room.min.x - 1e-3f) << "frame " << c.frame;
        EXPECT_LE(p.x + half.x, room.max.x + 1e-3f) << "frame " << c.frame;
    }
    for (int n = 0; n < kRooms; ++n) {
        EXPECT_TRUE(visited[n]) << "room " << n;
        EXPECT_TRUE(heard[n]) << "room number of room " << n;
    }
    EXPECT_EQ(c.activeRoom(), kRooms - 1);
    EXPECT_GT(hero->position().y, 84.0f) << "on the top ledge";
    // The last check ran on entering room 5, the top one: rooms 4 and 5 on, the rest off.
    for (int n = 0; n < kRooms; ++n)
        EXPECT_EQ(c.room(n, "Platforms")->activeSelf(), n >= 4) << "room " << n;
    EXPECT_EQ(level->CurrentMusic, "NoMusic") << "rooms 1 to 5 are the quiet zone";
}

} // namespace
