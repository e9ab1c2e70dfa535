// The lunging paw (its aim, its lunge, a touch while it aims) and the sound hooks of the boss's
// clips: the charge cut short by the first stop, the explosion that ends the zone music and starts
// the boss music 3 s later.
#include "engine/audio/SoundSource.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider.h"
#include "game/audio/SoundCatalogue.h"
#include "game/boss/PawScript.h"
#include "game/boss/SoundInAnimator.h"
#include "game/boss/VideoCatSounds.h"
#include "support/TestWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

// A hero (a dynamic box tagged "Player", floating) and one paw at (0, 0).
std::string pawScene(float heroX, float heroY)
{
    // The hero has no gravity, so it stays at the height a case gives it. The paw has no position
    // entry and starts at the origin, which makes the hero's coordinates the aim vector as well.
    return R"({"version":1,"objects":[
      {"name":"Hero","tag":"Player","layer":"Player","position":[)" +
           std::to_string(heroX) + "," + std::to_string(heroY) + R"(],
       "components":[{"type":"Body2D","gravityScale":0},{"type":"BoxCollider","size":[0.6,1]}]},
      {"name":"Paw","tag":"BossBullet","layer":"Bullet",
       "components":[{"type":"Body2D","bodyType":"kinematic","gravityScale":0,"freezeRotation":true},
                     {"type":"CircleCollider","isTrigger":true,"radius":0.4},
                     {"type":"Animator","controller":"anims/cat_claw.json"},
                     {"type":"PawScript","anim":":Animator","coll":":CircleCollider"}]}]})";
}

// One run of the paw: where the hero stands when the aim is taken, whether it touches the paw
// before the lunge, and the velocity that must result.
struct PawCase {
    const char* name;
    float heroX, heroY;
    bool touchWhileAiming;
    eng::Vec2 lunge; // velocity after 3 s
};

} // namespace

// Each case gets a fresh world and runs through the same timeline of 0.02 s frames: aim in frame
// 1, stillness up to 2.8 s, the lunge after 3 s and the disappearance near 4.5 s.
TEST(PawScript, AimsOnceWaitsThreeSecondsLungesAndVanishes)
{
    // The lunge is the unit vector to the hero times 15: a hero at (0, -8) gives (0, -1) and so
    // (0, -15). A hero on the paw gives no direction, and a touch during the aim calls the lunge
    // off, so both expect zero.
    for (const PawCase& c :
         {PawCase{"hero to the right", 6, 0, false, {15, 0}}, PawCase{"hero below", 0, -8, false, {0, -15}},
          PawCase{"hero on the paw", 0, 0, false, {0, 0}},
          PawCase{"touched while aiming", 6, 0, true, {0, 0}}}) {
        SCOPED_TRACE(c.name);
        test::TestWorld w;
        w.load(pawScene(c.heroX, c.heroY));
        eng::Object* paw = w.find("/Paw");
        eng::Object* hero = w.find("/Hero");
        int frame = 0;
        // Takes a frame number counted from the load, not a number of steps: stepTo(140) after
        // stepTo(12) runs 128 frames. The numbers must therefore rise through the test.
        auto stepTo = [&](int f) {
            w.step(f - frame);
            frame = f;
        };
        stepTo(1);
        // With the hero on the paw the distance is 0 and the divisions below would be 0/0, so that
        // case has no direction to compare.
        if (c.heroX != 0 || c.heroY != 0) {
            // The paw's downward axis points at the hero.
            const eng::Vec3 down = paw->rotation() * eng::Vec3(0, -1, 0);
            EXPECT_NEAR(down.x, c.heroX / std::hypot(c.heroX, c.heroY), 1e-3);
            EXPECT_NEAR(down.y, c.heroY / std::hypot(c.heroX, c.heroY), 1e-3);
        }
        hero->setPosition({-20, 20, 0}); // the hero moves on; the aim was taken
        // The hero overlaps the paw for two frames, enough for a contact, and leaves again long
        // before the lunge is due. The zero velocity checked later thus comes from the earlier
        // touch, not from a hero still standing there.
        if (c.touchWhileAiming) {
            stepTo(10);
            hero->setPosition({0, 0, 0});
            stepTo(12);
            hero->setPosition({-20, 20, 0});
            EXPECT_FALSE(paw->getComponent<eng::Collider>()->enabled());
        }
        stepTo(140); // 2.8 s: still aiming
        EXPECT_EQ(paw->getComponent<eng::Body2D>()->velocity(), eng::Vec2(0, 0));
        stepTo(155); // past 3 s
        const eng::Vec2 v = paw->getComponent<eng::Body2D>()->velocity();
        // A paw that tracked the hero would now fly toward (-20, 20); matching the first position
        // proves that the aim was kept.
        EXPECT_NEAR(v.x, c.lunge.x, 1e-3);
        EXPECT_NEAR(v.y, c.lunge.y, 1e-3);
        // The two checks bracket the disappearance between 4.44 s and 4.56 s, and they hold for
        // the paws that never lunged too. The paw is read through a plain pointer, so the test
        // relies on it being switched off and not destroyed.
        stepTo(222); // 4.44 s
        EXPECT_TRUE(paw->activeSelf());
        stepTo(228); // 4.56 s
        EXPECT_FALSE(paw->activeSelf());
    }
}

namespace {

// A world with the sound manager and one object that carries both hook components. It has no
// animator: the tests call the hooks directly, as the clips' events would.
struct Hooks {
    test::TestWorld w;
    Hooks()
    {
        // The bricks start inactive, so finding them active later shows that the explosion
        // switched them on.
        w.load(R"({"version":1,"objects":[
          {"prefab":"prefabs/audio_manager.json","name":"AudioManager"},
          {"name":"Bricks","active":false},
          {"name":"Hooks","components":[{"type":"SoundInAnimator"},
            {"type":"VideoCatSounds","sound":"/AudioManager","BrickParticle":"/Bricks"}]}]})");
        w.step(1);
    }
    game::AudioManager& audio() { return *w.find("/AudioManager")->getComponent<game::AudioManager>(); }
    // An unknown name or a sound without a source counts as not playing.
    bool soundPlaying(const char* name)
    {
        game::Sound* s = game::SoundCatalogue::find(audio().sounds, name);
        return s && s->source.get() && s->source->isPlaying();
    }
    // Adding 0.5 before the cast rounds to the nearest frame, so that 1.3 s gives 65 frames even
    // if the float division lands just under it.
    void seconds(float s) { w.step(int(s / 0.02f + 0.5f)); }
};

} // namespace

// The second charge starts 1 s after the first. A stop counted from the second call would come at
// 3.2 s, so silence at 2.3 s can only come from the first call's stop.
TEST(BossSoundHooks, TheFirstStopOfTheChargeCutsASecondChargeShort)
{
    Hooks h;
    auto* hooks = h.w.find("/Hooks")->getComponent<game::SoundInAnimator>();
    hooks->ChargeSound();
    h.seconds(1);
    hooks->ChargeSound();
    EXPECT_TRUE(h.soundPlaying("CatCharge"));
    h.seconds(1.3f);
    EXPECT_FALSE(h.soundPlaying("CatCharge")) << "stopped 2.2 s after the first call";
}

TEST(BossSoundHooks, TheExplosionEndsTheZoneMusicAndTheBossMusicFollowsThreeSecondsLater)
{
    Hooks h;
    // Both tracks are started so that the explosion has to end each of them, whichever the zone
    // was playing.
    h.audio().PlayMusic("Level6");
    h.audio().PlayMusic("Taker");
    h.w.step(1);
    h.w.find("/Hooks")->getComponent<game::VideoCatSounds>()->CVExplodion();
    h.w.step(1);
    EXPECT_FALSE(h.audio().IsMusicPlaying("Level6"));
    EXPECT_FALSE(h.audio().IsMusicPlaying("Taker"));
    EXPECT_TRUE(h.w.find("/Bricks")->activeSelf());
    // With the single frame above this makes 2.92 s since the explosion, just short of the 3 s.
    // The next 0.2 s lead to 3.12 s, when the music must have begun and the bricks must be off
    // again.
    h.seconds(2.9f);
    EXPECT_FALSE(h.audio().IsMusicPlaying("Boss"));
    h.seconds(0.2f);
    EXPECT_TRUE(h.audio().IsMusicPlaying("Boss"));
    EXPECT_FALSE(h.w.find("/Bricks")->activeSelf());
}
