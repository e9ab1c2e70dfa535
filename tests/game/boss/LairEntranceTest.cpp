// The lair's trigger in the real world: the first entry shuts both exits and plays the entrance;
// 15 s later only the fight version of the lair is shown, the boss is up and the exits are open.
#include "engine/anim/Animator.h"
#include "engine/assets/SceneManager.h"
#include "game/boss/CatMov.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

constexpr float kDt = 0.02f;
const std::string kLair = "/BossBlock/Room39/Platforms/";

struct Lair {
    test::TestWorld w;
    Lair()
    {
        std::string error;
        EXPECT_TRUE(w.loadWorldPastTheTutorial(error)) << error;
        w.find("/BossBlock")->setPosition({0, 550.55f, 0}); // slid into place
        w.step(2);
    }
    void seconds(float s) { w.step(int(s / kDt + 0.5f)); }
    bool on(const std::string& name) { return w.find(kLair + name)->activeSelf(); }
    void enter()
    {
        eng::Object* zone = w.find(kLair + "CatMov");
        w.find("/Player")->setPosition(zone->position() + eng::Vec3(0, 0.3f, 0));
        w.step(2);
    }
    void leave()
    {
        w.find("/Player")->setPosition({5, 545, 0});
        w.step(2);
    }
};

TEST(LairEntrance, EnteringTwiceRunsTheEntranceOnceAndWakesTheBossAfterFifteenSeconds)
{
    Lair lair;
    auto* entrance = lair.w.find(kLair + "BossRoomV1")->getComponent<eng::Animator>();
    EXPECT_FALSE(lair.on("CloseExit1"));
    lair.enter();
    EXPECT_EQ(entrance->stateName(), "Entrance");
    EXPECT_TRUE(lair.on("CloseExit1"));
    EXPECT_TRUE(lair.w.find("/BossBlock/Room38/Platforms/CloseExit2")->activeSelf());

    lair.seconds(5);
    lair.leave();
    lair.enter(); // a second entry starts nothing new: the wake-up keeps its first time
    lair.seconds(9.8f);
    EXPECT_TRUE(lair.on("BossRoomV1"));
    EXPECT_FALSE(lair.on("CatBoss"));
    lair.seconds(0.4f);
    EXPECT_FALSE(lair.on("BossRoomV1"));
    EXPECT_TRUE(lair.on("BossRoomV2"));
    EXPECT_TRUE(lair.on("CatBoss"));
    EXPECT_FALSE(lair.on("CloseExit1"));
    EXPECT_FALSE(lair.w.find("/BossBlock/Room38/Platforms/CloseExit2")->activeSelf());
    lair.seconds(3.5f);
    EXPECT_EQ(lair.w.find(kLair + "CatMov"), nullptr);
}

} // namespace
