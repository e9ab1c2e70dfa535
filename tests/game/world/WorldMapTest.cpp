// The real game world (maps/world.tmj through scenes/world.json): 38 stacked rooms, each with its
// boundary, room box, platforms and a check trigger; the start and the respawn point stand on ground;
// the places of the later content are marked.
#include "engine/physics/BoxCollider.h"
#include "game/world/BoundaryManager.h"
#include "game/world/CheckPlayerPos.h"
#include "game/world/LevelManager.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

constexpr int kRooms = 38;
constexpr float kRoomHeight = 14.3f;   // the camera box's height
constexpr float kCameraWidth = 23.47f; // the widest camera box

struct World {
    test::TestWorld w;
    World()
    {
        std::string error;
        EXPECT_TRUE(w.engine().scenes().loadNow("world", error)) << error;
    }
    eng::Object* room(int n, const std::string& part)
    {
        return w.find("/World/Room" + std::to_string(n) + "/" + part);
    }
};

TEST(WorldMap, EveryRoomHasItsBoundaryRoomBoxPlatformsAndCheck)
{
    World world;
    auto* level = world.w.find("/LevelManager")->getComponent<game::LevelManager>();
    ASSERT_EQ(level->Boundarys.size(), size_t(kRooms));
    ASSERT_EQ(level->GridPlatforms.size(), size_t(kRooms));
    ASSERT_EQ(level->GridBackgrounds.size(), size_t(kRooms));
    for (int n = 0; n < kRooms; ++n) {
        SCOPED_TRACE("room " + std::to_string(n));
        eng::Object* boundary = world.room(n, "Boundary");
        ASSERT_NE(boundary, nullptr);
        EXPECT_EQ(level->Boundarys[size_t(n)].get(), boundary);
        EXPECT_EQ(level->GridPlatforms[size_t(n)].get(), world.room(n, "Platforms"));
        EXPECT_EQ(level->GridBackgrounds[size_t(n)].get(), world.room(n, "Background"));

        // One screen each, stacked from room 0 around y = 0, at least as wide as the camera.
        const eng::Bounds b = boundary->getComponent<eng::BoxCollider>()->bounds();
        EXPECT_NEAR(b.min.y, -kRoomHeight / 2 + kRoomHeight * float(n), 1e-3f);
        EXPECT_NEAR(b.max.y - b.min.y, kRoomHeight, 1e-3f);
        EXPECT_GE(b.max.x - b.min.x, kCameraWidth);

        auto* box = world.room(n, "RoomBox")->getComponent<game::BoundaryManager>();
        ASSERT_NE(box, nullptr);
        EXPECT_EQ(box->boundary.get(), boundary);
        EXPECT_EQ(box->LevelNumber, "Room " + std::to_string(n + 1));

        // The room's check trigger lies in the room's top strip and spans the shaft.
        eng::Object* check = world.room(n, "Platforms/Check" + std::to_string(n));
        ASSERT_NE(check, nullptr);
        ASSERT_NE(check->getComponent<game::CheckPlayerPos>(), nullptr);
        const eng::Bounds c = check->getComponent<eng::BoxCollider>()->bounds();
        EXPECT_TRUE(check->getComponent<eng::BoxCollider>()->isTrigger());
        EXPECT_GT(c.min.y, b.max.y - 3.0f);
        EXPECT_LT(c.max.y, b.max.y);
        EXPECT_GE(c.max.x - c.min.x, 20.0f);
    }
}

// The hero placed at the run's start and at the respawn point after a death stands there: it does
// not fall (it may settle a little sideways).
TEST(WorldMap, StartAndRespawnStandOnGround)
{
    struct Case {
        const char* what;
        float x, y;
        int room;
    };
    for (const Case& c : {Case{"start", -4.4f, -5.32f, 0}, Case{"respawn", -3.0f, 526.0f, 37}}) {
        SCOPED_TRACE(c.what);
        World world;
        eng::Object* hero = world.w.find("/Player");
        ASSERT_NE(hero, nullptr);
        world.w.step(2);
        hero->setPosition2D({c.x, c.y});
        world.w.step(50);
        EXPECT_NEAR(hero->position().x, c.x, 0.5f);
        EXPECT_NEAR(hero->position().y, c.y, 0.05f);
        EXPECT_TRUE(world.room(c.room, "Boundary")->activeSelf());
    }
}

TEST(WorldMap, MarkersHoldThePlacesOfTheLaterContent)
{
    World world;
    const char* names[] = {"CatTutor",
                           "TutorialPointer",
                           "Crystal_1",
                           "Crystal_2",
                           "Crystal_3",
                           "Crystal_4",
                           "Crystal_5",
                           "Crystal_6",
                           "WateringCan",
                           "GoldenFlower",
                           "MageHouse",
                           "StrangerStuck",
                           "WorkingStranger",
                           "OrCat",
                           "Slime1",
                           "Slime2",
                           "Ghost",
                           "AstralCage",
                           "LevelArm",
                           "BrokenLevelArm",
                           "RezzettaIceBlock",
                           "FireTrigger",
                           "WaterSheep",
                           "SniperAttackZone",
                           "SniperStopZone",
                           "PanicZone",
                           "OpenBossRoom",
                           "PowerUpCrystalPedestal",
                           "BossBlockStart",
                           "BossBlockEnd"};
    for (const char* name : names)
        EXPECT_NE(world.w.scene().findByName(name), nullptr) << name;
    // The water sheep stands where the room check shows it: rooms 33 to 35.
    const float y = world.w.scene().findByName("WaterSheep")->position().y;
    EXPECT_GE(y, -kRoomHeight / 2 + kRoomHeight * 33);
    EXPECT_LT(y, -kRoomHeight / 2 + kRoomHeight * 36);
    // The boss block waits left of x = 0 and stops at x = 0.
    EXPECT_LT(world.w.scene().findByName("BossBlockStart")->position().x, 0.0f);
    EXPECT_FLOAT_EQ(world.w.scene().findByName("BossBlockEnd")->position().x, 0.0f);
}

// Only the rooms around the hero run, from the first frame on, also while the hero is in room 0
// (where the room check switches nothing off): a cloud far away stands still.
TEST(WorldMap, OnlyTheHerosRoomAndItsNeighboursRunFromTheFirstFrame)
{
    for (const char* where : {"start", "room 20"}) {
        SCOPED_TRACE(where);
        World world;
        const bool high = std::string(where) == "room 20";
        if (high)
            world.w.find("/Player")->setPosition(world.room(20, "Platforms")->position() +
                                                 eng::Vec3(0, -5, 0));
        world.w.step(3);
        const int hero = high ? 20 : 0;
        for (int n = 0; n < kRooms; ++n) {
            SCOPED_TRACE(n);
            const bool near = n >= hero - 1 && n <= hero + 1;
            EXPECT_EQ(world.room(n, "Platforms")->activeSelf(), near);
        }
    }
    World world;
    eng::Object* cloud = world.w.find("/World/Room9/Platforms/Clouds_Village/Puff1");
    ASSERT_NE(cloud, nullptr);
    world.w.step(1);
    const eng::Vec3 at = cloud->position();
    world.w.step(100);
    EXPECT_EQ(cloud->position(), at) << "a cloud of room 9 waits while the hero is in room 0";
}

} // namespace
