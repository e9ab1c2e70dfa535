// The two crystals and the shields: a crystal breaks only while the shields are down, one broken
// crystal weakens the bubble shield, both burst it for good and turn the boss aggressive.
#include "BossFixture.h"

#include "engine/core/StaticState.h"

using boss::Fight;

namespace {

bool bubbleUp(Fight& f)
{
    return f.w.find(boss::kBoss + "/Shield")->activeSelf();
}
eng::Animator& bubble(Fight& f)
{
    return *f.w.find(boss::kBoss + "/Shield")->getComponent<eng::Animator>();
}
bool crystalThere(Fight& f, int n)
{
    return f.arena("Crystal" + std::to_string(n))->activeSelf();
}

} // namespace

TEST(BossCrystals, ATouchOutsideARestBreaksNothing)
{
    Fight f;
    f.seconds(3);
    // ShieldOff is static. Were it already true, the touch would break the crystal outside a rest,
    // so the test has to begin with it false.
    ASSERT_FALSE(game::CatHeroScript::ShieldOff);
    f.touchCrystal(1);
    f.seconds(1);
    EXPECT_TRUE(crystalThere(f, 1));
    EXPECT_FALSE(f.cat().Crystal1Disabled);
    EXPECT_TRUE(f.arena("CrystalShield1")->activeSelf());
}

// Follows three rests: the first loses one crystal, the second the other, and the third must show
// no bubble at all. The steps build on each other, so their order matters.
TEST(BossCrystals, OneCrystalPerRestWeakensTheBubbleThenBurstsItForGood)
{
    Fight f;
    ASSERT_TRUE(f.untilRest());
    f.touchCrystal(1);
    f.seconds(0.6f);
    EXPECT_FALSE(crystalThere(f, 1));
    EXPECT_TRUE(f.cat().Crystal1Disabled);
    EXPECT_TRUE(bubble(f).getBool("OneCrystal"));
    EXPECT_FALSE(f.cat().aggressiveMode);
    ASSERT_TRUE(f.untilRestEnds());
    // The bubble outlasts the rest by 1 s; 1.1 s looks just after it has gone.
    f.seconds(1.1f);
    EXPECT_FALSE(bubbleUp(f)) << "down 1 s after the rest";
    EXPECT_FALSE(f.arena("CrystalShield1")->activeSelf()) << "a broken crystal gets no shield back";
    EXPECT_TRUE(f.arena("CrystalShield2")->activeSelf());
    EXPECT_FALSE(game::CatHeroScript::ShieldOff);

    // The next rest: the bubble stands again, weakened.
    ASSERT_TRUE(f.untilRest());
    EXPECT_TRUE(bubbleUp(f));
    EXPECT_TRUE(bubble(f).getBool("OneCrystal"));
    f.touchCrystal(2);
    EXPECT_TRUE(f.cat().aggressiveMode);
    EXPECT_FLOAT_EQ(f.cat().speed, 4);
    // The same half second that the attack tests see taken off the wind-ups, for example a fan at
    // 0.5 s in place of 1.0 s.
    EXPECT_FLOAT_EQ(f.cat().windUpShortening(), 0.5f);
    f.seconds(1.05f);
    EXPECT_FALSE(bubbleUp(f)) << "burst 1 s after the second crystal";
    EXPECT_TRUE(f.cat().rest) << "the rest goes on";

    // Every later rest is bare.
    ASSERT_TRUE(f.untilRestEnds());
    EXPECT_TRUE(game::CatHeroScript::ShieldOff) << "both gone: the crystals stay open";
    bool bubbleSeen = false;
    ASSERT_TRUE(f.until(
        [&] {
            // Gathered on every frame of the wait, since a bubble that showed briefly between the
            // rests would be missed by a single look at the end.
            bubbleSeen |= bubbleUp(f);
            return f.cat().rest;
        },
        120));
    f.seconds(3);
    EXPECT_FALSE(bubbleSeen || bubbleUp(f));
    EXPECT_TRUE(f.hitZoneOn()) << "hit zone on in a bare rest";
}

TEST(BossCrystals, BothInOneRestBurstTheBubbleAndTheBossFliesAfterTheRest)
{
    Fight f;
    ASSERT_TRUE(f.untilRest());
    // Taken on the frame the rest was first seen, before the touches, so the frames they use count
    // toward the 9 s.
    const double restStart = f.clock();
    f.touchCrystal(1);
    f.touchCrystal(2);
    EXPECT_TRUE(f.cat().aggressiveMode);
    // The shorter pause holds as soon as the second crystal breaks, although the boss is still
    // resting.
    EXPECT_FLOAT_EQ(f.cat().secondsToNextAction(), 0.2f);
    f.seconds(1.05f);
    EXPECT_FALSE(bubbleUp(f));
    const eng::Vec3 restSpot = f.arena("Spots/RestSpot")->position();
    ASSERT_TRUE(f.untilRestEnds());
    EXPECT_NEAR(f.clock() - restStart, 9.0, 0.05) << "the rest runs to its end";
    EXPECT_NEAR(f.body().position().x, restSpot.x, 1e-4) << "held at the rest spot until then";

    // From now on it flies between its points at 4 units per second.
    float fastest = 0;
    eng::Vec3 last = f.body().position();
    float travelled = 0;
    // 100 frames are 2 s. At 4 units per second a frame covers 4 * 0.02 = 0.08 units, so a jump
    // between points would stand out in the largest step, while the distance travelled rules out a
    // boss that stands still.
    for (int i = 0; i < 100; ++i) {
        f.w.step(1);
        const eng::Vec3 p = f.body().position();
        const float d = std::hypot(p.x - last.x, p.y - last.y);
        fastest = std::max(fastest, d);
        travelled += d;
        last = p;
    }
    EXPECT_NEAR(fastest, 4 * f.dt, 1e-3);
    EXPECT_GT(travelled, 1.0f);
}

TEST(BossCrystals, TheOpenShieldsOutliveAReloadOfTheWorld)
{
    Fight f;
    ASSERT_TRUE(f.untilRest());
    f.touchCrystal(1);
    f.touchCrystal(2);
    ASSERT_TRUE(f.untilRestEnds());
    ASSERT_TRUE(game::CatHeroScript::ShieldOff);

    // The world loads again (a reset); the flag is one for the whole program.
    std::string error;
    // The load replaces the objects, so crystal 1 stands again and the boss is asleep. Fight still
    // works on the new scene because its helpers look objects up by path on each call.
    ASSERT_TRUE(f.w.engine().scenes().loadNow("bossroom", error)) << error;
    // Repeats the constructor's order: the hero is moved out of reach and a frame runs before the
    // boss wakes.
    f.park();
    f.w.step(1);
    f.wake();
    EXPECT_TRUE(game::CatHeroScript::ShieldOff);
    f.touchCrystal(1);
    f.seconds(0.6f);
    EXPECT_FALSE(crystalThere(f, 1)) << "broken before the first rest";
    // With no rest begun, the flag kept from before the load is what let the crystal break.
    EXPECT_FALSE(f.cat().rest);
}
