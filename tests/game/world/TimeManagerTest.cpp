// The time scale: pause, resume, the climb back to 1 and the slow motion with its small physics step.
#include "game/world/TimeManager.h"
#include "engine/audio/SoundSource.h"
#include "game/audio/SoundCatalogue.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Steps a scene's clock under the time manager and checks the time scale, the physics step and the
// looping sounds. Pausing holds the scale at 0, unpausing puts it back to 1 at once, and any other
// lowered scale climbs back in real time. Slow motion also shortens the physics step, and that
// lasts for a span of game time, so the two effects end at different frames. The last test
// measures a falling body to see that physics keeps pace with the clock meanwhile.
const char* kScene = R"({"version":1,"objects":[
  {"name":"Audio","components":[{"type":"AudioManager","SoundMixerGroup":"effects","MusicMixerGroup":"music",
    "sounds":[{"name":"Walk","clip":"sounds/Walk.wav","loop":true},
              {"name":"Charge","clip":"sounds/Charge.wav","loop":true},
              {"name":"OrcAttack","clip":"sounds/OrcAttack.wav","loop":true},
              {"name":"OrcWalk","clip":"sounds/OrcWalk.wav","loop":true},
              {"name":"CrowFly","clip":"sounds/CrowFly.wav","loop":true},
              {"name":"Jump","clip":"sounds/Jump.wav","loop":true}]}]},
  {"name":"TimeManager","components":[{"type":"TimeManager","Sounds":"/Audio:AudioManager"}]}]})";

// Loads the scene and runs one frame before a test touches the manager, so its start is over and
// cannot disturb the values the test sets.
struct Clock {
    test::TestWorld w;
    game::TimeManager* tm = nullptr;
    Clock()
    {
        w.load(kScene);
        tm = w.find("/TimeManager")->getComponent<game::TimeManager>();
        w.step(1);
    }
    float scale() { return w.scene().time().timeScale(); }
    float fixedStep() { return w.scene().time().fixedDeltaTime(); }
};

TEST(TimeManager, PauseHoldsZeroAndStopsTheLoopingSoundsUnPauseIsOneAtOnce)
{
    Clock c;
    auto* am = c.w.find("/Audio")->getComponent<game::AudioManager>();
    // Every sound is started first; otherwise one that is silent after the pause would prove
    // nothing.
    for (auto& s : am->sounds)
        am->Play(s.name);
    c.tm->DoPause();
    c.w.step(100);
    EXPECT_EQ(c.scale(), 0.0f) << "no climb while paused";
    EXPECT_TRUE(c.tm->isPaused());
    // Jump loops in this scene too and plays on, so looping alone does not decide what a pause
    // stops. A sound that did not loop might simply have ended within the 100 frames.
    for (auto& s : am->sounds)
        EXPECT_EQ(s.source->isPlaying(), s.name == "Jump") << s.name;

    c.tm->UnPause();
    // Read without stepping a frame, so the scale must be set inside the call and not by a climb.
    EXPECT_EQ(c.scale(), 1.0f);
    EXPECT_FALSE(c.tm->isPaused());
}

TEST(TimeManager, LoweredScaleClimbsHalfPerRealSecondAndStopsAtOne)
{
    Clock c;
    // Set directly on the clock: the climb applies to any lowered scale, not just to slow motion.
    // One second adds 0.5, giving 0.7; the next would give 1.2 and is cut to exactly 1.
    c.w.scene().time().setTimeScale(0.2f);
    c.w.step(50); // 1 s of real time
    EXPECT_NEAR(c.scale(), 0.7f, 1e-4f);
    c.w.step(50);
    EXPECT_EQ(c.scale(), 1.0f);
}

TEST(TimeManager, SlowMotionClimbsOver1_9RealSecondsAndTheSmallStepLasts2GameSeconds)
{
    Clock c;
    eng::Time& t = c.w.scene().time();
    c.tm->DOSlowmotion();
    EXPECT_FLOAT_EQ(c.scale(), 0.05f);
    EXPECT_FLOAT_EQ(c.fixedStep(), 0.001f);

    const double start = t.time();
    int frameAtOne = -1, frameStepBack = -1;
    // The climb covers about 1 s of game time, its mean scale being 0.525 over 1.9 s. The other
    // second passes at full speed in about 50 frames, so the step returns near frame 145, well
    // within the limit.
    for (int frame = 1; frame <= 300 && frameStepBack < 0; ++frame) {
        c.w.step(1);
        if (frameAtOne < 0 && c.scale() == 1.0f)
            frameAtOne = frame;
        if (c.fixedStep() == 0.02f) {
            frameStepBack = frame;
            EXPECT_GE(t.time() - start, 2.0 - 1e-3) << "the small step holds for 2 s of game time";
            // The step can only return at a frame's end, hence up to one frame of 0.02 s late.
            EXPECT_LT(t.time() - start, 2.0 + 0.02 + 1e-3);
        }
    }
    // 0.95 of climb at 0.5 per second: 1.9 s, 95 frames of 0.02 s.
    EXPECT_GE(frameAtOne, 94);
    EXPECT_LE(frameAtOne, 96);
    EXPECT_GT(frameStepBack, frameAtOne) << "the step outlasts the climb";
}

TEST(TimeManager, UnPauseCutsSlowMotionShort)
{
    Clock c;
    c.tm->DOSlowmotion();
    // 0.2 s brings the scale only to about 0.15, so the jump to 1 must come from the call.
    c.w.step(10);
    c.tm->UnPause();
    EXPECT_EQ(c.scale(), 1.0f);
}

} // namespace

namespace {

// A falling body through the slow motion at 30 frames a second: its small step must not fall
// behind game time (the ramp back to 1 runs 33 steps of 0.001 s a frame).
TEST(TimeManager, SlowMotionPhysicsKeepsUpWithGameTimeAt30Fps)
{
    test::TestWorld w;
    w.load(R"({"version":1,"objects":[
      {"name":"TimeManager","components":[{"type":"TimeManager"}]},
      {"name":"Hero","components":[{"type":"Body2D"},{"type":"CircleCollider","radius":0.3}]}]})");
    auto* tm = w.find("/TimeManager")->getComponent<game::TimeManager>();
    w.step(1, 1.0f / 30);
    const double t0 = w.scene().time().time();
    const float y0 = w.find("/Hero")->position().y;
    // The body has been falling since the world began, so its speed at this moment is gravity
    // times the game time so far.
    const float v0 = -9.81f * float(t0);
    tm->DOSlowmotion();
    // 1.9 s of real time climbs back to 1; the small step holds until 2 s of game time.
    for (int i = 0; i < 66; ++i)
        w.step(1, 1.0f / 30);
    // 66 frames are 2.2 s of real time but only about 1.3 s of game time: roughly 1 s during the
    // climb and 0.3 s after it. That is short of the 2 s the small step lasts.
    ASSERT_EQ(w.scene().time().fixedDeltaTime(), 0.001f) << "still the slow step";
    const float t = float(w.scene().time().time() - t0);
    const float fallen = y0 - w.find("/Hero")->position().y;
    EXPECT_GT(t, 1.2f);
    // Free fall from the starting speed. The second term alone is more than 8 units, so physics
    // that dropped steps would fall visibly short of the tolerance.
    EXPECT_NEAR(fallen, -v0 * t + 0.5f * 9.81f * t * t, 0.05f) << "over " << t << " s of game time";
}

} // namespace
