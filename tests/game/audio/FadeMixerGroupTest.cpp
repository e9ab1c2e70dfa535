// Mixer fades: linear in gain, clamped targets, exact ends, paused games, duration 0.
#include "game/audio/FadeMixerGroup.h"
#include "engine/audio/AudioSystem.h"
#include "support/TestWorld.h"

#include <cmath>
#include <gtest/gtest.h>
#include <string>

namespace {

// The component that runs the fades, as callers run them on their own components.
class FadeOwner : public eng::Component {
    EMBER_COMPONENT(FadeOwner)
public:
    // Empty because the component has no fields to read from a scene. It is registered only so
    // that the scene text can name it.
    static void describe(eng::TypeBuilder<FadeOwner>&) {}
};

struct Fade {
    // The type must be registered before the scene is loaded, since the loader looks up FadeOwner
    // by name.
    test::TestWorld w{[](eng::TypeRegistry& t) { t.add<FadeOwner>(); }};
    FadeOwner* owner = nullptr;
    Fade()
    {
        w.load(R"({"version":1,"objects":[{"name":"Owner","components":[{"type":"FadeOwner"}]}]})");
        w.step();
        owner = w.find("/Owner")->getComponent<FadeOwner>();
    }
    eng::AudioSystem& audio() { return *w.scene().system<eng::AudioSystem>(); }
    float level(const char* p = "MusicVolume")
    {
        float db = 1;
        audio().getFloat(p, db);
        return db;
    }
    void start(std::string parameter, float duration, float target)
    {
        // The fade runs as a routine of the owner, so it advances with the scene's frames after
        // this call returns.
        owner->startRoutine(
            game::FadeMixerGroup::StartFade(w.scene(), std::move(parameter), duration, target));
    }
};

TEST(FadeMixerGroup, ThreeSecondsDownFromFullLevel)
{
    // Frames of 1/64 s add up exactly: 96 steps are 1.5 s, 192 steps 3 s.
    const float dt = 1.0f / 64;
    Fade f;
    f.w.step(1, dt);
    // The target is a linear gain and not decibels. -20 lies below the allowed range and clamps to
    // 0.0001, which is 20 * log10(0.0001) = -80 dB.
    f.start("MusicVolume", 3, -20);
    EXPECT_LT(f.level(), 0) << "the first step is taken at once";
    // Starting the fade already took one step, so 95 more make 96, which is 1.5 s.
    f.w.step(95, dt);
    // Halfway in gain between 1 and 0.0001.
    EXPECT_NEAR(f.level(), 20 * std::log10(0.50005f), 1e-3f);
    EXPECT_NEAR(f.level(), -6.02f, 0.01f);
    // Now 191 of the 192 steps are done, so the fade must still be just above silence.
    f.w.step(95, dt);
    EXPECT_GT(f.level(), -80) << "one step before the end";
    f.w.step(1, dt);
    EXPECT_FLOAT_EQ(f.level(), -80);
    f.w.step(10, dt);
    EXPECT_FLOAT_EQ(f.level(), -80);
}

TEST(FadeMixerGroup, TargetsClampToFullLevelAndSilence)
{
    struct Case {
        // The start and end levels are in decibels, while the target is a gain.
        float from, target, end;
    };
    // Targets 20 and 1 both end at gain 1, or 0 dB; 0 and -20 both end at the -80 dB floor; 0.5
    // lies inside the range and gives 20 * log10(0.5) = -6.0206 dB. The last row starts above full
    // level.
    for (const Case& c :
         {Case{-80, 20, 0}, Case{-80, 1, 0}, Case{0, 0, -80}, Case{-12, 0.5f, -6.0206f}, Case{6, -20, -80}}) {
        Fade f;
        f.audio().setFloat("MusicVolume", c.from);
        f.start("MusicVolume", 3, c.target);
        // 160 frames of 0.02 s are 3.2 s, a little past the 3 s fade.
        f.w.step(160);
        EXPECT_NEAR(f.level(), c.end, 1e-3f) << "from " << c.from << " toward " << c.target;
    }
}

TEST(FadeMixerGroup, ZeroDurationChangesNothing)
{
    Fade f;
    f.audio().setFloat("MusicVolume", -12);
    f.start("MusicVolume", 0, -20);
    f.w.step(5);
    EXPECT_FLOAT_EQ(f.level(), -12);
}

TEST(FadeMixerGroup, APausedGameHoldsTheFade)
{
    Fade f;
    f.start("SoundVolume", 1, -20);
    // Read after the first step, so the paused frames are compared with a fade that is already
    // under way.
    const float first = f.level("SoundVolume");
    f.w.scene().time().setTimeScale(0);
    f.w.step(100);
    EXPECT_FLOAT_EQ(f.level("SoundVolume"), first);
    EXPECT_FLOAT_EQ(f.level("MusicVolume"), 0) << "only the named parameter moves";
    f.w.scene().time().setTimeScale(1);
    // 50 frames of 0.02 s make up the whole 1 s duration, so the fade must pick up where it
    // stopped and reach its end.
    f.w.step(50);
    EXPECT_FLOAT_EQ(f.level("SoundVolume"), -80);
}

TEST(FadeMixerGroup, AnUnknownParameterIsReportedAndFadesNothing)
{
    Fade f;
    eng::LogCapture log;
    f.start("Nope", 1, -20);
    f.w.step(60);
    EXPECT_TRUE(log.contains("Nope"));
    EXPECT_LE(log.lines().size(), 1u) << "one warning, not one a frame";
    EXPECT_FLOAT_EQ(f.level(), 0);
}

} // namespace
