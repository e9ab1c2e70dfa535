// The six crystals of the real world and the tally on screen: each is taken once, stays taken
// through a reload of the world, and the tally rebuilds from the store at every load.
#include "engine/anim/Animator.h"
#include "engine/assets/SceneManager.h"
#include "engine/ui/Text.h"
#include "game/world/CrystalCounter.h"
#include "game/world/PowerUpCrystal.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// The id is both the crystal's object name inside its room and its key in the store.
struct Placed {
    const char* id;
    int room;
};
// Tests pick crystals by index, so the order counts: kCrystals[2] is Crystal_3.
constexpr Placed kCrystals[] = {{"Crystal_1", 5},  {"Crystal_2", 11}, {"Crystal_3", 15},
                                {"Crystal_4", 24}, {"Crystal_5", 30}, {"Crystal_6", 34}};

struct World {
    test::TestWorld w;
    World() { load(); }
    void load()
    {
        std::string error;
        ASSERT_TRUE(w.loadWorldPastTheTutorial(error)) << error;
        w.step(2);
    }
    // A crystal's gem with its room switched on, as the room check would do when the hero is near.
    eng::Object* gem(const Placed& c)
    {
        const std::string room = "/World/Room" + std::to_string(c.room) + "/Platforms";
        w.find(room)->setActive(true);
        return w.find(room + "/" + c.id + "/Gem");
    }
    void touch(eng::Object* gem)
    {
        w.find("/Player")->setPosition(gem->position() + eng::Vec3(0, 0.2f, 0));
        w.step(2);
    }
    std::string tally() { return w.find("/Canvas/CrystalCounter/Count")->getComponent<eng::Text>()->text; }
};

TEST(Crystals, EachIsTakenOnceRememberedAndStaysGoneAfterAReload)
{
    World world;
    EXPECT_EQ(world.tally(), "0");
    int taken = 0;
    for (const Placed& c : kCrystals) {
        SCOPED_TRACE(c.id);
        // The pointer is still used after the touch: taking a gem switches it off and does not
        // destroy it.
        eng::Object* gem = world.gem(c);
        ASSERT_NE(gem, nullptr);
        ASSERT_TRUE(gem->activeInHierarchy());
        world.touch(gem);
        ++taken;
        EXPECT_FALSE(gem->activeSelf());
        EXPECT_EQ(world.w.prefs().getInt(c.id), 1);
        // The static count and the text on screen are checked separately, so a count that never
        // reaches the screen is noticed.
        EXPECT_EQ(game::CrystalCounter::CrystalQuanity, taken);
        EXPECT_EQ(world.tally(), std::to_string(taken));
        // Burst sits beside Gem and not under it, so it can stay on when the gem goes off.
        EXPECT_TRUE(
            world.w
                .find(std::string("/World/Room") + std::to_string(c.room) + "/Platforms/" + c.id + "/Burst")
                ->activeSelf());
        // Touching the place again counts nothing: the crystal is gone.
        world.touch(gem);
        EXPECT_EQ(game::CrystalCounter::CrystalQuanity, taken);
    }

    // CrystalQuanity is static and outlives the scene. The load has to count afresh from the
    // store; adding to the old value would give 12.
    world.load();
    EXPECT_EQ(world.tally(), "6");
    for (const Placed& c : kCrystals) {
        SCOPED_TRACE(c.id);
        eng::Object* gem = world.gem(c);
        // A frame for the crystal in the room just switched on to act on its stored key before the
        // gem is checked.
        world.w.step();
        EXPECT_FALSE(gem->activeSelf());
        world.touch(gem);
    }
    EXPECT_EQ(game::CrystalCounter::CrystalQuanity, 6);
}

TEST(Crystals, TheTallyAfterAReloadCountsOnlyTheStoredCrystals)
{
    World world;
    // The keys are written after the first load, so only the second load can bring them into the
    // tally.
    world.w.prefs().setInt("Crystal_2", 1);
    world.w.prefs().setInt("Crystal_5", 1);
    world.w.prefs().setInt("Crystal_6", 1);
    world.w.prefs().setInt("Crystal_1", 2); // only 1 means taken
    world.load();
    EXPECT_EQ(world.tally(), "3");
    EXPECT_TRUE(world.gem(kCrystals[0])->activeSelf());
    // Crystal_1, stored as 2, is still there to take, which raises the tally from 3 to 4.
    world.touch(world.gem(kCrystals[0]));
    EXPECT_EQ(world.tally(), "4");
}

TEST(Crystals, TheDeveloperSwitchClearsTheKeysButKeepsThisLoadsTally)
{
    World world;
    world.touch(world.gem(kCrystals[2]));
    world.touch(world.gem(kCrystals[3]));
    world.w.find("/Canvas/CrystalCounter")->getComponent<game::CrystalCounter>()->deleteCrystals = true;
    // The switch is a plain flag, so it takes a frame for the counter to notice it and clear the
    // keys.
    world.w.step();
    EXPECT_EQ(world.w.prefs().getInt("Crystal_3"), 0);
    EXPECT_EQ(world.w.prefs().getInt("Crystal_4"), 0);
    EXPECT_EQ(world.tally(), "2");
    world.load();
    EXPECT_EQ(world.tally(), "0");
    EXPECT_TRUE(world.gem(kCrystals[2])->activeSelf());
}

// The power-up crystal fades the screen 5 s after the touch, unless it is switched off first.
struct PowerUp : ::testing::TestWithParam<bool> {};

// The parameter is true when the crystal is switched off during the wait, which must cancel the
// fade.
TEST_P(PowerUp, FadesFiveSecondsAfterTheTouchUnlessSwitchedOffFirst)
{
    const bool switchedOff = GetParam();
    test::TestWorld w;
    // The hero starts at x -5, outside the 1 × 1 trigger, so the move to the origin is a real
    // entry. Without gravity it stays where it is put.
    w.load(R"({"version":1,"objects":[
      {"name":"Fade","components":[{"type":"Image"},{"type":"Animator","controller":"anims/black_screen.json"}]},
      {"name":"Player","tag":"Player","position":[-5,0],"components":[
        {"type":"Body2D","bodyType":"dynamic","gravityScale":0},{"type":"BoxCollider","size":[0.8,1.2]}]},
      {"name":"PowerUpCrystal","tag":"PowerUpCrystal","components":[
        {"type":"BoxCollider","isTrigger":true,"size":[1,1]},
        {"type":"PowerUpCrystal","BlackScreen":"/Fade:Animator"}]}]})");
    auto* fade = w.find("/Fade")->getComponent<eng::Animator>();
    w.find("/Player")->setPosition({0, 0, 0});
    w.step(2);
    if (switchedOff)
        w.find("/PowerUpCrystal")->setActive(false);
    // With the two frames above, about 4.94 s have passed since the move, just short of the 5 s.
    // The ten frames further down bring it to about 5.14 s.
    w.step(int(4.9f / 0.02f));
    EXPECT_NE(fade->stateName(), "Black");
    w.step(int(0.2f / 0.02f));
    // One comparison covers both runs: Black is required if the crystal stayed on and forbidden if
    // it was switched off.
    EXPECT_EQ(fade->stateName() == "Black", !switchedOff) << fade->stateName();
}

INSTANTIATE_TEST_SUITE_P(Crystals, PowerUp, ::testing::Bool());

} // namespace
