// The boss's attacks: the fan and the burst with their wind-ups in both modes, the paw sweeping
// toward the hero, and the aggressive order of actions (the paw at the fifth, the rest after the
// tenth).
#include "BossFixture.h"
#include "game/player/BetterJumping.h"

#include "game/enemies/Projectiles.h"

#include <vector>

using boss::Fight;

namespace {

// Counts afresh from every root of the scene, so bullets that are gone drop out. One vector serves
// all roots, and the total relies on getComponentsInChildren adding to it.
int bulletsInFlight(Fight& f)
{
    std::vector<game::Shooting*> shots;
    for (int i = 0; i < f.w.scene().rootCount(); ++i)
        f.w.scene().root(i)->getComponentsInChildren(shots);
    return int(shots.size());
}

// Reaches the aggressive mode without a rest or a touch: both crystal flags are set first, because
// CheckBothShields is what acts on the pair.
void makeAggressive(Fight& f)
{
    f.cat().Crystal1Disabled = f.cat().Crystal2Disabled = true;
    f.cat().CheckBothShields();
}

// Seconds from the start to each moment the count of bullets in flight grew.
std::vector<float> shotTimes(Fight& f, float limit)
{
    std::vector<float> times;
    const double start = f.clock();
    int count = bulletsInFlight(f);
    // Each added bullet gets its own entry, so three bullets in one frame give three equal times,
    // as the fan's {1.0, 1.0, 1.0} expects.
    while (f.clock() - start < limit) {
        f.w.step(1);
        const int now = bulletsInFlight(f);
        for (int i = count; i < now; ++i)
            times.push_back(float(f.clock() - start));
        // Follows the count down as well, so a new shot is measured against the bullets still
        // there and not against an earlier peak.
        count = now;
    }
    return times;
}

} // namespace

TEST(BossAttacks, TheFanAndTheBurstFireAfterTheirWindUps)
{
    struct Case {
        const char* name;
        bool burst;
        bool aggressive;
        std::vector<float> times;
    };
    // Aggressive takes 0.5 s off the wind-up alone: the fan goes from 1.0 to 0.5 s and the burst
    // from 2.0 to 1.5 s, while the burst keeps its 0.2 s between shots.
    for (const Case& c : {Case{"fan, calm", false, false, {1.0f, 1.0f, 1.0f}},
                          Case{"fan, aggressive", false, true, {0.5f, 0.5f, 0.5f}},
                          Case{"burst, calm", true, false, {2.0f, 2.2f, 2.4f}},
                          Case{"burst, aggressive", true, true, {1.5f, 1.7f, 1.9f}}}) {
        SCOPED_TRACE(c.name);
        // Built asleep so that starWaitTime is in place before wake() activates the boss and runs
        // its first frame.
        Fight f(false);
        // A long first pause: the boss wakes and waits while the attack under test runs.
        f.w.find(boss::kBoss)->getComponent<game::CatHeroScript>()->starWaitTime = 1000;
        f.wake();
        if (c.aggressive)
            makeAggressive(f);
        // Disabling the controller keeps it from choosing actions of its own. A routine started by
        // hand still advances, which the shot times below depend on.
        f.cat().setEnabled(false);
        const int stage = f.cat().stage;
        f.cat().startRoutine(c.burst ? f.cat().Fire() : f.cat().SuperFire());
        // 2.6 s reaches past the latest expected shot, 2.4 s in the calm burst. The 0.03 s
        // tolerance below is one and a half frames of 0.02 s.
        const std::vector<float> times = shotTimes(f, 2.6f);
        ASSERT_EQ(times.size(), c.times.size());
        for (size_t i = 0; i < times.size(); ++i)
            EXPECT_NEAR(times[i], c.times[i], 0.03) << "shot " << i;
        EXPECT_EQ(f.cat().stage, stage + 1);
    }
}

TEST(BossAttacks, AnAttackWhoseWindUpMeetsARestFiresNothing)
{
    Fight f(false);
    f.w.find(boss::kBoss)->getComponent<game::CatHeroScript>()->starWaitTime = 1000;
    f.wake();
    f.cat().setEnabled(false);
    f.cat().startRoutine(f.cat().SuperFire());
    // Set before any frame runs, so the flag is already up when the 1 s wind-up ends. Waiting 1.5
    // s goes past that moment, and the unchanged stage shows that a dropped attack is not counted.
    f.cat().rest = true;
    f.seconds(1.5f);
    EXPECT_EQ(bulletsInFlight(f), 0);
    EXPECT_EQ(f.cat().stage, 0);
}

TEST(BossAttacks, ThePawSweepsTowardTheHeroAndLevelMeansLeft)
{
    struct Case {
        const char* name;
        float heroDx; // the hero's x minus the paw's
        const char* sweep;
    };
    for (const Case& c :
         {Case{"hero on the right", 5, "SweepRight"}, Case{"hero on the left", -5, "SweepLeft"},
          Case{"hero level with the paw", 0, "SweepLeft"}}) {
        SCOPED_TRACE(c.name);
        Fight f(false);
        f.w.find(boss::kBoss)->getComponent<game::CatHeroScript>()->starWaitTime = 1000;
        f.wake();
        eng::Object* paw = f.arena("Paw");
        const eng::Vec3 at = paw->position();
        // Held in the air above the paw's reach: no gravity, and the jump feel cannot restore it.
        f.hero().setPosition({at.x + c.heroDx, 9, 0});
        f.hero().getComponent<game::BetterJumping>()->setEnabled(false);
        f.hero().getComponent<eng::Body2D>()->setGravityScale(0);
        f.hero().getComponent<eng::Body2D>()->setVelocity({0, 0});
        f.w.step(1);
        const int stage = f.cat().stage;
        f.cat().startRoutine(f.cat().PawAttack());
        EXPECT_TRUE(paw->activeSelf());
        f.seconds(1.9f);
        EXPECT_TRUE(paw->getComponent<eng::Animator>()->isInState(c.sweep));
        f.seconds(2.75f);
        EXPECT_TRUE(paw->activeSelf()) << "still up just before 4.7 s";
        f.seconds(0.1f);
        EXPECT_FALSE(paw->activeSelf());
        EXPECT_EQ(f.cat().stage, stage + 1);
    }
}

TEST(BossAttacks, AggressiveTheFifthActionIsThePawAndTheEleventhTheRest)
{
    Fight f;
    ASSERT_TRUE(f.untilRest());
    f.touchCrystal(1);
    f.touchCrystal(2);
    ASSERT_TRUE(f.untilRestEnds());
    ASSERT_TRUE(f.cat().aggressiveMode);

    bool simpleAtFour = false;
    ASSERT_TRUE(f.until(
        [&] {
            // Evaluated every frame, but until() stops at the first frame with the paw up, so the
            // flag can be set on that frame alone: bullets in flight then would mean a shot was
            // fired alongside the paw.
            if (f.cat().stage == 4 && bulletsInFlight(f) > 0 && f.arena("Paw")->activeSelf())
                simpleAtFour = true;
            return f.arena("Paw")->activeSelf();
        },
        60))
        << "the paw comes";
    // The stage grows when an action ends, so 4 while the paw is up makes the paw the fifth
    // action; it turns 5 within the next 6 s.
    EXPECT_EQ(f.cat().stage, 4);
    ASSERT_TRUE(f.until([&] { return f.cat().stage == 5; }, 6));
    EXPECT_FALSE(simpleAtFour);
    // Attack drops first, with ten actions counted, and the rest flag follows within 0.6 s, which
    // makes the rest the eleventh.
    ASSERT_TRUE(f.until([&] { return !f.cat().Attack; }, 80)) << "the rest cycle after the tenth";
    EXPECT_EQ(f.cat().stage, 10);
    EXPECT_TRUE(f.until([&] { return f.cat().rest; }, 0.6f));
}
