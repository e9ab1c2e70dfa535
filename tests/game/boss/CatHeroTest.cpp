// The boss's controller in its own scene: the calm cycle of five attacks and a rest, the hit zone
// that opens only while it rests, the hit cool-down, the death into slow motion, the achievements
// and the power-up crystal that ends the run.
#include "BossFixture.h"

#include "engine/anim/AnimatorController.h"
#include "engine/core/Log.h"
#include "engine/ui/Slider.h"
#include "game/boss/BossMarkers.h"
#include "game/enemies/Projectiles.h"
#include "game/world/LevelManager.h"
#include "game/world/ProgressKeys.h"
#include "game/world/TimerCountdown.h"

#include <cmath>
#include <vector>

using boss::Fight;

namespace {

// Reads the slider on the canvas and not bossLife, so the tests also prove that the bar follows
// the hits.
float barValue(Fight& f)
{
    return f.arena("BossCanvas/BossBars/BossHealthBar")->getComponent<eng::Slider>()->value();
}

// Hits the resting boss once the cool-down of the last hit is over.
void hitWhenOpen(Fight& f)
{
    // A failed ASSERT leaves this helper and not the test that called it, so callers still need
    // their own check on bossLife or isDead().
    ASSERT_TRUE(f.until([&] { return f.hitZoneOn(); }, 2)) << "the hit zone stays shut";
    f.touchBoss();
}

} // namespace

TEST(CatHero, FiveAttacksThenANineSecondRestAtTheRestSpot)
{
    Fight f;
    EXPECT_TRUE(f.w.find(boss::kArena + "BossCanvas/BossBars")->activeSelf()) << "the bar shows at the wake";
    EXPECT_FLOAT_EQ(barValue(f), 5);
    int lastStage = 0;
    bool zoneOpenedEarly = false;
    ASSERT_TRUE(f.until(
        [&] {
            // Checked on each frame up to the rest. The drop back to 0 belongs to the frame after
            // the rest ends, which this wait never reaches.
            EXPECT_GE(f.cat().stage, lastStage) << "the counter only grows while it attacks";
            lastStage = f.cat().stage;
            // Read before the rest flag is returned, so the zone must still be shut on the very
            // first frame of the rest.
            zoneOpenedEarly |= f.hitZoneOn();
            return f.cat().rest;
        },
        80));
    EXPECT_FALSE(zoneOpenedEarly) << "no hit zone while it attacks";
    EXPECT_EQ(f.cat().stage, 5);
    EXPECT_FALSE(f.cat().Attack);
    const eng::Vec3 restSpot = f.arena("Spots/RestSpot")->position();
    // No frame has run since the flag was seen, so the boss must already be at the spot when the
    // rest begins.
    EXPECT_NEAR(f.body().position().x, restSpot.x, 1e-4);
    EXPECT_NEAR(f.body().position().y, restSpot.y, 1e-4);
    // The hit zone opens one frame behind the rest flag; without this step the next check would
    // come too early.
    f.w.step(1);
    EXPECT_TRUE(f.hitZoneOn());
    EXPECT_TRUE(f.w.find(boss::kBoss + "/Shield")->activeSelf()) << "both crystals intact: the bubble stands";

    const double restStart = f.clock();
    ASSERT_TRUE(f.untilRestEnds());
    EXPECT_NEAR(f.clock() - restStart, 9.0, 0.05);
    // The new cycle is set up a frame after the rest ends: the counter is back at 0, Attack is on
    // and the hit zone is shut.
    f.w.step(1);
    EXPECT_EQ(f.cat().stage, 0);
    EXPECT_TRUE(f.cat().Attack);
    EXPECT_FALSE(f.hitZoneOn());
    EXPECT_FALSE(f.cat().aggressiveMode);
}

TEST(CatHero, HitsLandOnlyWhileItRestsAndTwoTouchesWithinTheCoolDownCountOnce)
{
    Fight f;
    // Six seconds in, the boss is still in its attacking phase, so this touch meets a shut hit
    // zone.
    f.seconds(6);
    f.touchBoss();
    EXPECT_EQ(f.cat().bossLife, 5) << "not resting: the hit zone is off";

    ASSERT_TRUE(f.untilRest());
    std::vector<float> bar;
    hitWhenOpen(f);
    bar.push_back(barValue(f));
    f.touchBoss(); // within 0.5 s of the first
    // A touch lasts three frames, 0.06 s, so the second one falls well inside the 0.5 s cool-down:
    // life goes from 5 to 4 and not to 3.
    EXPECT_EQ(f.cat().bossLife, 4);
    EXPECT_TRUE(f.cat().hitted);
    // Four more hits, each after its cool-down, bring the bar from 4 to 0. The cool-downs take
    // about 2 s together, so all five hits fit in one 9 s rest.
    for (int hit = 0; hit < 4; ++hit) {
        hitWhenOpen(f);
        bar.push_back(barValue(f));
    }
    EXPECT_EQ(bar, (std::vector<float>{4, 3, 2, 1, 0}));
    EXPECT_TRUE(f.cat().isDead()) << "the fifth hit kills";
    EXPECT_TRUE(f.cat().rest) << "all five in one rest";
}

TEST(CatHero, AfterTheFirstRestItCannotBeHitUntilItRestsAgain)
{
    Fight f;
    ASSERT_TRUE(f.untilRest());
    ASSERT_TRUE(f.untilRestEnds());
    // Through the whole next attacking phase the hero keeps touching it.
    while (!f.cat().rest && f.clock() < 200) {
        // Every touch steps three frames, so the loop moves time on by itself; the clock limit in
        // its condition ends it if no rest ever comes.
        f.touchBoss();
        ASSERT_EQ(f.cat().bossLife, 5) << "hit while attacking at " << f.clock();
    }
    EXPECT_TRUE(f.cat().rest);
}

TEST(CatHero, FacesTheHeroExceptWhileResting)
{
    struct Case {
        const char* name;
        float heroDx; // the hero's x minus the boss's
        bool rest;
        bool mirrored;
    };
    Fight f;
    // Set once the boss is awake, so the first cycle still runs; the 8 s that follow let it finish
    // before the boss's position is used.
    f.cat().starWaitTime = 1000; // after the first cycle it stands still
    f.seconds(8);
    for (const Case& c :
         {Case{"hero on the left", -3, false, true}, Case{"hero on the right", 3, false, false},
          Case{"level in x", 0, false, false}, Case{"resting, hero on the left", -3, true, false}}) {
        SCOPED_TRACE(c.name);
        // Sets the flag alone, without a real rest, to show that facing depends on it: the hero is
        // at -3 in two cases and just the one without a rest mirrors the boss.
        f.cat().rest = c.rest;
        const eng::Vec3 at = f.body().position();
        f.hero().setPosition({at.x + c.heroDx, -12.3f, 0});
        // Without gravity the hero stays in the row below, where its x is what counts.
        f.hero().getComponent<eng::Body2D>()->setGravityScale(0);
        f.w.step(1);
        const eng::Quat q = f.w.find(boss::kBoss + "/VisualCat")->localRotation();
        // Mirrored is half a turn about y, whose quaternion has y = sin(90°) = 1, against 0 for no
        // turn. The sign is dropped because q and -q are the same rotation. A level hero leaves
        // the boss unmirrored, while the paw treats level as left.
        EXPECT_EQ(std::abs(q.y) > 0.99f, c.mirrored);
    }
}

TEST(CatHero, TheDeathSlowsTimeStopsTheClockAndShowsTheCrystalEightSecondsLater)
{
    Fight f;
    ASSERT_TRUE(f.untilRest());
    // One life left makes the next hit the fatal one without playing the other four.
    f.cat().bossLife = 1;
    hitWhenOpen(f);
    ASSERT_TRUE(f.cat().isDead());
    EXPECT_FALSE(f.hitZoneOn());
    EXPECT_LT(f.w.scene().time().timeScale(), 0.1f) << "slow motion, climbing back from 0.05";
    // The physics step shrinks with time: 0.02 * 0.05 = 0.001.
    EXPECT_FLOAT_EQ(f.w.scene().time().fixedDeltaTime(), 0.001f);
    EXPECT_TRUE(f.w.find("/LevelManager")->getComponent<game::TimerCountdown>()->LevelCompleted);
    EXPECT_EQ(get(f.w.prefs(), game::keys::Achievement[8]), 1);
    EXPECT_TRUE(f.catAnim().isInState("Dead") || f.catAnim().isTriggerSet("Dead"));

    const double diedAt = f.clock();
    eng::Object* crystal = f.arena("PowerUpCrystal");
    // clock() is scaled game time, while the limit of until() counts frames. In slow motion 7.9 s
    // of game time takes more frames than usual, hence the limit of 30.
    ASSERT_TRUE(f.until([&] { return f.clock() - diedAt >= 7.9; }, 30));
    EXPECT_FALSE(crystal->activeSelf());
    // Hidden at 7.9 s and shown at 8.0 s, within 0.03 s, so the delay is pinned from both sides.
    ASSERT_TRUE(f.until([&] { return crystal->activeSelf(); }, 1));
    EXPECT_NEAR(f.clock() - diedAt, 8.0, 0.03);
    const eng::Vec3 deadPos = f.arena("Spots/DeadPos")->position();
    EXPECT_NEAR(f.body().position().x, deadPos.x, 1e-3) << "drifted to its last place";
    EXPECT_NEAR(f.body().position().y, deadPos.y, 1e-3);
    // Nothing more happens to a beaten boss.
    f.touchBoss();
    EXPECT_EQ(f.cat().bossLife, 0);
}

TEST(CatHero, AchievementTenNeedsARunWithoutASave)
{
    struct Case {
        const char* name;
        int saved;
        int achievement10Before;
        int achievement10After;
    };
    // A save in the run withholds the achievement but does not take it away: the last case has
    // both set to 1 and keeps it.
    for (const Case& c : {Case{"no save in the run", 0, 0, 1}, Case{"a save in the run", 1, 0, 0},
                          Case{"already earned", 1, 1, 1}}) {
        SCOPED_TRACE(c.name);
        Fight f;
        set(f.w.prefs(), game::keys::Saved, c.saved);
        set(f.w.prefs(), game::keys::Achievement[9], c.achievement10Before);
        // The store was filled after the scene had loaded, so the outcome has to come from values
        // read during the fight.
        ASSERT_TRUE(f.untilRest());
        f.cat().bossLife = 1;
        hitWhenOpen(f);
        ASSERT_TRUE(f.cat().isDead());
        EXPECT_EQ(get(f.w.prefs(), game::keys::Achievement[8]), 1) << "achievement 9 at the death";
        // Achievement nine comes with the death, ten with the crystal 8 s later; checking here
        // keeps the two moments apart.
        EXPECT_EQ(get(f.w.prefs(), game::keys::Achievement[9]), c.achievement10Before)
            << "not before the crystal";
        ASSERT_TRUE(f.until([&] { return f.arena("PowerUpCrystal")->activeSelf(); }, 30));
        EXPECT_EQ(get(f.w.prefs(), game::keys::Achievement[9]), c.achievement10After);
    }
}

TEST(CatHero, TheSlowMotionDeathAtThirtyFramesASecondKeepsTheHeroOnTheFloor)
{
    Fight f;
    ASSERT_TRUE(f.untilRest());
    f.cat().bossLife = 1;
    hitWhenOpen(f);
    ASSERT_TRUE(f.cat().isDead());
    // The hero waits on the lair's left floor while the world crawls, at 30 frames a second.
    f.dt = 1.0f / 30;
    // The changed f.dt applies to the waits that follow. Larger frames over a very small physics
    // step are the hard case for keeping the hero on the floor.
    f.hero().setPosition(f.w.find(boss::kLair + "LairFloorLeft")->position() + eng::Vec3(0, 0.6f, 0));
    const double diedAt = f.clock();
    float lowest = 1e9f;
    ASSERT_TRUE(f.until(
        [&] {
            // Sampled on every frame, so a dip below the floor is caught even if the hero is back
            // on it when the crystal appears.
            lowest = std::min(lowest, f.hero().position().y);
            return f.arena("PowerUpCrystal")->activeSelf();
        },
        60));
    // A frame is now about 0.033 s, so the tolerance is wider than the 0.03 s used at 50 frames a
    // second.
    EXPECT_NEAR(f.clock() - diedAt, 8.0, 0.05) << "the crystal waits 8 s of game time";
    EXPECT_GT(lowest, f.w.find(boss::kLair + "LairFloorLeft")->position().y)
        << "never fell through the floor";
    EXPECT_FLOAT_EQ(f.w.scene().time().timeScale(), 1) << "time is back to normal";
    EXPECT_FLOAT_EQ(f.w.scene().time().fixedDeltaTime(), 0.02f);
}

TEST(CatHero, ThePowerUpCrystalEndsTheRunInTheFinalStatistics)
{
    Fight f;
    ASSERT_TRUE(f.untilRest());
    f.cat().bossLife = 1;
    hitWhenOpen(f);
    eng::Object* crystal = f.arena("PowerUpCrystal");
    ASSERT_TRUE(f.until([&] { return crystal->activeSelf(); }, 30));
    f.hero().setPosition(crystal->position() + eng::Vec3(-0.3f, 0.5f, 0));
    // A few frames let physics notice the overlap. The count of completions must then be exactly
    // 1, although the hero stays beside the crystal.
    f.w.step(3);
    EXPECT_FALSE(crystal->activeSelf()) << "taken";
    EXPECT_EQ(f.w.find("/LevelManager")->getComponent<game::LevelManager>()->completions, 1);
    EXPECT_TRUE(f.until([&] { return f.w.find("/Canvas/FinalStats")->activeSelf(); }, 12));
}

TEST(CatHero, ABeatenBossFiresNothingFromABurstStartedBeforeItsDeath)
{
    Fight f;
    f.cat().starWaitTime = 1000; // one teleport cycle, then it stands still
    f.seconds(10);
    // Proves the scene holds no bullets before the burst starts, so one found at the end could not
    // be left from the first cycle.
    ASSERT_EQ(f.w.scene().findObjectOfType<game::Shooting>(), nullptr) << "the first cycle's shots are gone";
    f.cat().startRoutine(f.cat().Fire()); // its first shot would come 2 s later
    f.seconds(0.5f);
    f.cat().bossLife = 1;
    // The boss is not resting, so its hit zone is shut; opening it by hand lets the fatal touch
    // land during the burst's 2 s wind-up.
    f.body().getComponent<eng::CapsuleCollider>()->setEnabled(true);
    f.touchBoss();
    ASSERT_TRUE(f.cat().isDead());
    f.seconds(3);
    EXPECT_EQ(f.w.scene().findObjectOfType<game::Shooting>(), nullptr) << "no bullet from a beaten boss";
}

TEST(BossMarkers, TheLairsBossCarriesBigCatHeroScriptAndItsIdleStateNamesCatBossIdle)
{
    eng::LogCapture log;
    boss::Fight f;
    EXPECT_NE(f.body().getComponent<game::BigCatHeroScript>(), nullptr);
    const eng::AnimatorController* c = f.catAnim().controller.get();
    ASSERT_TRUE(c);
    const int idle = c->stateIndex("Idle");
    ASSERT_GE(idle, 0);
    EXPECT_EQ(c->states[size_t(idle)].behaviours, std::vector<std::string>{"CatBossIdle"});
    EXPECT_NE(f.w.scene().types().find("CatBossIdle"), nullptr);
    f.seconds(1);
    EXPECT_EQ(log.count("which is no component type"), 0);
}
