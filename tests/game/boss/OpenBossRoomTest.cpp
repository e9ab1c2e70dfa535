// The trigger at the top of the real world: any entry stops the run clock; only with all six
// crystals does the pedestal crystal shatter and the block of rooms slide in, and only once.
#include "game/boss/OpenBossRoom.h"
#include "engine/anim/Animator.h"
#include "engine/assets/SceneManager.h"
#include "engine/physics/BoxCollider.h"
#include "game/world/TimerCountdown.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// seconds() turns time into frames with this value but steps the world by its default, so the two
// must agree: 3.1 s gives 155 frames.
constexpr float kDt = 0.02f;
const char* kPlatforms = "/World/Room37/Platforms";

struct Top {
    test::TestWorld w;
    explicit Top(int crystals)
    {
        for (int i = 1; i <= crystals; ++i)
            w.prefs().setInt("Crystal_" + std::to_string(i), 1);
        std::string error;
        EXPECT_TRUE(w.loadWorldPastTheTutorial(error)) << error;
        w.step(2);
        w.find(kPlatforms)->setActive(true);
        w.step();
    }
    void seconds(float s) { w.step(int(s / kDt + 0.5f)); }
    // Onto the pedestal ledge, inside the trigger; away: back down on the respawn ledge.
    void enter()
    {
        w.find("/Player")->setPosition({-3, 534.2f, 0});
        w.step(2);
    }
    void leave()
    {
        w.find("/Player")->setPosition({-3, 526.2f, 0});
        w.step(2);
    }
    game::OpenBossRoom& trigger()
    {
        return *w.find(std::string(kPlatforms) + "/OpenBossRoom")->getComponent<game::OpenBossRoom>();
    }
    eng::Object* crystal() { return w.find(std::string(kPlatforms) + "/PowerUpCrystalPedestal/Crystal"); }
    bool clockStopped()
    {
        return w.find("/LevelManager")->getComponent<game::TimerCountdown>()->LevelCompleted;
    }
    float blockX() { return w.find("/BossBlock")->position().x; }
    bool longShake() { return w.find("/Main Camera")->getComponent<eng::Animator>()->getBool("LongShake"); }
};

TEST(OpenBossRoom, FiveCrystalsStopTheClockButOpenNothingUntilTheSixthIsCollected)
{
    Top top(5);
    EXPECT_FALSE(top.clockStopped());
    top.enter();
    EXPECT_TRUE(top.clockStopped());
    // Ten seconds leave room for a delayed opening to show itself; the block must still be at its
    // starting x.
    top.seconds(10);
    EXPECT_FALSE(top.trigger().opened());
    ASSERT_NE(top.crystal(), nullptr);
    EXPECT_TRUE(top.crystal()->getComponent<eng::BoxCollider>()->enabled());
    EXPECT_FLOAT_EQ(top.blockX(), -24.2f);

    // Stored while the world runs, so the crystals have to be counted at each entry and not once
    // at load.
    top.w.prefs().setInt("Crystal_6", 1);
    // The trigger reacts to entering, so the hero must go out before it can come in again.
    top.leave();
    top.enter();
    EXPECT_TRUE(top.trigger().opened());
    // The collider goes off at once, while the object itself stays until the shattering is over,
    // by 3.1 s.
    EXPECT_FALSE(top.crystal()->getComponent<eng::BoxCollider>()->enabled());
    top.seconds(3.1f);
    EXPECT_EQ(top.crystal(), nullptr);
}

TEST(OpenBossRoom, SixCrystalsSlideTheBlockToExactlyZeroAndTheLongShakeStopsOnThatFrame)
{
    Top top(6);
    top.enter();
    EXPECT_TRUE(top.clockStopped());
    EXPECT_TRUE(top.trigger().opened());
    bool shook = false;
    int frames = 0;
    // The frame limit, 40 s of game time, ends the loop if the block never arrives.
    while (top.blockX() < 0 && frames++ < 2000) {
        shook = shook || top.longShake();
        // Compared on every frame, also before the slide begins, so the shake can neither lead nor
        // lag it.
        EXPECT_EQ(top.longShake(), top.trigger().sliding());
        top.w.step();
    }
    EXPECT_TRUE(shook);
    // Compared exactly on purpose: the last step has to land on 0 and not pass it by a fraction.
    EXPECT_EQ(top.blockX(), 0.0f);
    EXPECT_FALSE(top.trigger().sliding());
    EXPECT_FALSE(top.longShake());
}

TEST(OpenBossRoom, EnteringTwiceOpensOnce)
{
    Top top(6);
    top.enter();
    // Two seconds in, the opening is under way, so the second entry comes in the middle of it.
    top.seconds(2);
    auto* opening = top.w.find(std::string(kPlatforms) + "/OpenBossRoom")->getComponent<eng::Animator>();
    ASSERT_EQ(opening->stateName(), "Open");
    const float x = top.blockX();
    top.leave();
    top.enter();
    top.w.step();
    EXPECT_EQ(opening->stateName(), "Open");
    // The state name alone would still read Open with a second start waiting, so the pending
    // trigger is checked as well.
    EXPECT_FALSE(opening->isTriggerSet("Start"));
    EXPECT_GT(top.blockX(), x); // still sliding on, not started again
}

} // namespace
