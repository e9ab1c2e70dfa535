// The enemies' shots: aiming once, bursting on the hero, expiry in game time, and the climbing
// shot that bursts on an enemy and holds still there.
#include "EnemyFixture.h"

#include "engine/anim/Animator.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider.h"
#include "game/enemies/Projectiles.h"

#include <cmath>

using enemies::Enemies;

namespace {

// The hero stands at the origin with its feet on the floor, so a shot made here overlaps it from
// its first frame.
const eng::Vec3 kHeroCentre{0, 0.6f, 0};

eng::Collider* zone(eng::Object* shot)
{
    return shot->getComponent<eng::Collider>();
}
eng::Vec2 velocity(eng::Object* shot)
{
    return shot->getComponent<eng::Body2D>()->velocity();
}

} // namespace

// The shot needs no flight: one step is enough for the hit, so the clock read after it marks the
// start of the shortened life. Only the boss's bullet stops and loses its collider.
TEST(Projectiles, ASpawnTouchingTheHeroBurstsAndLivesItsShortenedLife)
{
    struct Case {
        const char* prefab;
        float removedAfter; // seconds of game time from the hit
        bool standsStill;   // collider off and velocity zero after the hit
    };
    for (const Case& c : {Case{"boss_bullet", 1.0f, true}, Case{"bat_bullet", 0.5f, false},
                          Case{"sniper_bullet", 0.5f, false}}) {
        SCOPED_TRACE(c.prefab);
        Enemies e("");
        eng::Object* shot = e.spawn(c.prefab, kHeroCentre);
        eng::Ref<eng::Object> ref(shot);
        e.w.step(1);
        ASSERT_TRUE(ref.get());
        const double hitAt = e.clock();
        // Compares both ways: the boss's bullet must have its collider off, and the other two must
        // still have theirs on.
        EXPECT_EQ(!zone(shot)->enabled(), c.standsStill);
        if (c.standsStill) {
            EXPECT_EQ(velocity(shot), eng::Vec2(0, 0));
            EXPECT_TRUE(shot->find("Sprite")->getComponent<eng::Animator>()->isInState("Burst"));
        }
        // Runs to 0.05 s before the expected removal, where the shot must still exist, then allows
        // five frames, 0.1 s, for it to go. For the boss's bullet that means alive at 0.95 s and
        // gone by about 1.05 s.
        EXPECT_TRUE(e.stepUntil([&] { return e.clock() >= hitAt + c.removedAfter - 0.05; }));
        EXPECT_TRUE(ref.get()) << "still there just before its removal";
        EXPECT_TRUE(e.stepUntil([&] { return !ref.get(); }, 5));
    }
}

TEST(Projectiles, TimeScaleZeroHoldsTheShotInFlight)
{
    Enemies e("");
    eng::Object* shot = e.spawn("bat_bullet", {8, 6, 0});
    eng::Ref<eng::Object> ref(shot);
    e.scene().time().setTimeScale(0);
    // 200 frames would be 4 s, twice the shot's life, if it were counted in frames or real time.
    e.w.step(200);
    ASSERT_TRUE(ref.get()) << "no game time passed: no expiry";
    EXPECT_NEAR(shot->position().x, 8, 1e-4);
    e.scene().time().setTimeScale(1);
    // The full 2 s are still ahead because none of them passed during the pause; 110 frames are
    // 2.2 s.
    EXPECT_TRUE(e.stepUntil([&] { return !ref.get(); }, 110)) << "gone 2 s after the game goes on";
}

// From (6, 0) to the hero at the origin the direction is (-1, 0), which at speed 5 gives (-5, 0)
// and a facing of 180 degrees. An aim point on the bullet itself gives no direction, so it stays
// put and unturned.
TEST(Projectiles, ABossBulletAimsOnceAtItsSpotOrTheHero)
{
    struct Case {
        const char* name;
        eng::Vec3 from;
        bool spotAtSelf; // the creator's aim point lies on the bullet
        eng::Vec2 velocity;
        float facing; // degrees
    };
    // The hero stands with its feet on y = 0: its position is the aim point.
    for (const Case& c : {Case{"at the hero", {6, 0, 0}, false, {-5, 0}, 180},
                          Case{"at a spot on itself", {6, 3, 0}, true, {0, 0}, 0}}) {
        SCOPED_TRACE(c.name);
        Enemies e(R"({"name":"Spot","position":[6,3]},)");
        eng::Object* shot = e.spawn("boss_bullet", c.from);
        eng::Ref<eng::Object> ref(shot);
        // The spot must be handed over before the first step, because the bullet takes its aim in
        // that step.
        if (c.spotAtSelf)
            shot->getComponent<game::Shooting>()->GetBulletSpot(e.find("/Spot"));
        e.w.step(1);
        const eng::Vec2 v = velocity(shot);
        EXPECT_NEAR(v.x, c.velocity.x, 0.01);
        EXPECT_NEAR(v.y, c.velocity.y, 0.01);
        // Adding 360 before the remainder brings an angle of -180 to 180, so either sign of the
        // half turn matches.
        EXPECT_NEAR(std::fmod(eng::angleZ(shot->rotation()) + 360, 360), c.facing, 0.2);
        // The spin is read from the child sprite, since the bullet's own rotation holds the aim.
        const float spin = eng::angleZ(shot->find("Sprite")->localRotation());
        EXPECT_NEAR(spin, std::round(spin), 1e-3) << "a whole-degree spin of the sprite only";
        if (c.spotAtSelf) {
            e.putHero(-20, 0); // the hero walks off; the aim was taken
            // 53 frames since the start, or 1.06 s: the fade is running. The 27 frames allowed
            // next end at 1.6 s, just past the removal at 1.5 s.
            e.w.step(52);
            EXPECT_TRUE(shot->find("Sprite")->getComponent<eng::Animator>()->isInState("Fade"));
            EXPECT_TRUE(e.stepUntil([&] { return !ref.get(); }, 27)) << "gone at 1.5 s";
        }
    }
}

// The target spans y from 3.75 to 4.25 and the bystander from 4.35 to 4.85, right above it. A shot
// that did not stop at its first hit would run on into the second enemy.
TEST(Projectiles, TheClimbingShotBurstsOnAnEnemyAndHoldsThere)
{
    Enemies e(R"({"name":"Target","tag":"Enemy","layer":"Enemy","position":[10,4],
                  "components":[{"type":"BoxCollider","isTrigger":true,"size":[2,0.5]}]},
                 {"name":"Bystander","tag":"Enemy","layer":"Enemy","position":[10,4.6],
                  "components":[{"type":"BoxCollider","isTrigger":true,"size":[2,0.5]}]},)");
    eng::Object* shot = e.spawn("hero_shot", {10, 1, 0});
    eng::Ref<eng::Object> ref(shot);
    e.w.step(1);
    EXPECT_NEAR(velocity(shot).y, game::ShootScript::kLaunch.y, 0.5f);
    ASSERT_TRUE(e.stepUntil([&] { return !zone(shot)->enabled(); }, 20));
    // Saved at the burst so that ten frames later the height shows whether any climb or fall was
    // left in the shot.
    const float burstY = shot->position().y;
    EXPECT_LT(burstY, 4.4f) << "it burst on the first enemy it met";
    e.w.step(10);
    ASSERT_TRUE(ref.get());
    EXPECT_NEAR(shot->position().y, burstY, 1e-3) << "it holds where it burst";
    EXPECT_TRUE(shot->getComponent<eng::Animator>()->isInState("Burst"));
    EXPECT_TRUE(e.stepUntil([&] { return !ref.get(); }, 20));
}
