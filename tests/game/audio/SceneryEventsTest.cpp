// Scenery sounds: the clip-called effects by name, and the waves every 3 or 4 s of game time.
#include "game/audio/SceneryEvents.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/audio/SoundCatalogue.h"
#include "game/audio/WaveSound.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// A catalogue with the scenery's names, and a prop carrying every clip-called component (only the
// flex sound finds the catalogue by itself).
const char* kScene = R"({"version":1,"objects":[
  {"name":"Audio","components":[{"type":"AudioManager","SoundMixerGroup":"effects","MusicMixerGroup":"music",
    "sounds":[{"name":"ChainsDown","clip":"sounds/ChainsDown.wav"},{"name":"ChainsUp","clip":"sounds/ChainsUp.wav"},
              {"name":"BrokeTree","clip":"sounds/BrokeTree.wav"},{"name":"Coin","clip":"sounds/Coin.wav"}]}]},
  {"name":"Prop","components":[{"type":"FlexSound","Sound1":"Coin"},
    {"type":"ChainsMoveSound","Sounds":"/Audio"},{"type":"EventForTree","Sounds":"/Audio"}]}]})";

// Loads the prop and the catalogue and runs one frame, so the components have started before a
// test calls them.
struct Scenery {
    test::TestWorld w;
    game::AudioManager* am;
    eng::Object* prop;
    Scenery()
    {
        w.load(kScene);
        am = w.find("/Audio")->getComponent<game::AudioManager>();
        prop = w.find("/Prop");
        w.step(1);
    }
    // The names whose sources are sounding.
    std::string playing()
    {
        std::string out;
        // Joins the names with commas in catalogue order. Comparing the whole string shows that
        // the expected sound plays and also that no other one does.
        for (const game::Sound& s : am->sounds)
            if (s.source->isPlaying())
                out += (out.empty() ? "" : ",") + s.name;
        return out;
    }
    // Looks up the component and the method by their registered names, the way a clip event refers
    // to them, so a renamed or unregistered method fails here and not silently in the game.
    void call(const char* component, const char* method)
    {
        eng::Component* c = prop->getComponentByTypeName(component);
        ASSERT_NE(c, nullptr) << component;
        const eng::MethodInfo* m = c->typeInfo().method(method);
        ASSERT_NE(m, nullptr) << method;
        m->invoke(c, eng::MethodArg{});
    }
};

TEST(SceneryEvents, EachClipEventPlaysItsNamedSound)
{
    struct Case {
        const char* component;
        const char* method;
        const char* plays;
    } cases[] = {{"FlexSound", "PlayFlex1", "Coin"},
                 {"ChainsMoveSound", "ChainsDown", "ChainsDown"},
                 {"ChainsMoveSound", "ChainsUp", "ChainsUp"},
                 {"EventForTree", "SoundBreakTheTree", "BrokeTree"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.method);
        // A new scene for each case, since a sound still playing from the previous one would show
        // up in the list of names.
        Scenery s;
        s.call(c.component, c.method);
        EXPECT_EQ(s.playing(), c.plays);
    }
}

TEST(SceneryEvents, AFlexSoundNamingNoEffectWarnsAndPlaysNothing)
{
    Scenery s;
    // Changed after the scene has started, so the name has to be looked up when the sound is
    // played and not remembered from the start.
    s.prop->getComponent<game::FlexSound>()->Sound1 = "Thunder";
    eng::LogCapture log;
    s.call("FlexSound", "PlayFlex1");
    EXPECT_EQ(log.count("Sound: Thunder not found!"), 1);
    EXPECT_EQ(s.playing(), "");
}

// The source and the wave component share one object, which "." refers to. The source does not
// play on enable, so any sound heard comes from a wave.
const char* kShore = R"({"version":1,"objects":[{"name":"Shore","components":[
  {"type":"SoundSource","clip":"sounds/Coin.wav","playOnEnable":false,"volume":0.4},
  {"type":"WaveSound","WaveSource":"."}]}]})";

struct Shore {
    test::TestWorld w;
    eng::SoundSource* source;
    game::WaveSound* wave;
    Shore()
    {
        w.load(kShore);
        source = w.find("/Shore")->getComponent<eng::SoundSource>();
        wave = w.find("/Shore")->getComponent<game::WaveSound>();
    }
    // Frames of 0.02 s at which a wave started, within `seconds`.
    std::vector<int> waves(float seconds)
    {
        std::vector<int> at;
        // Adding 0.5 rounds to the nearest frame count. Plain truncation could lose a frame when
        // the division lands just under a whole number; 5.1 s gives 255 frames.
        for (int f = 1; f <= int(seconds / 0.02f + 0.5f); ++f) {
            const float before = wave->WTimer;
            w.step(1);
            // WTimer counts down during play and is set again when a wave starts, so a rise across
            // one frame marks a wave.
            if (wave->WTimer > before) {
                at.push_back(f);
                EXPECT_TRUE(source->isPlaying()) << "frame " << f;
            }
        }
        return at;
    }
};

TEST(WaveSound, FirstWaveAfterFiveSecondsThenEveryThreeOrFour)
{
    Shore s;
    const std::vector<int> at = s.waves(30);
    // With the first wave at 5 s and gaps of at most 4 s, 30 s hold at least six waves, so the gap
    // check below has enough to look at.
    ASSERT_GE(at.size(), 6u);
    EXPECT_NEAR(at[0] * 0.02f, 5.0f, 0.021f);
    for (size_t i = 1; i < at.size(); ++i) {
        const float gap = (at[i] - at[i - 1]) * 0.02f;
        // The gap must be close to 3 or close to 4, not just between them. The tolerance is one
        // frame of 0.02 s plus a little for rounding.
        EXPECT_TRUE(std::fabs(gap - 3) < 0.021f || std::fabs(gap - 4) < 0.021f) << "gap " << gap;
    }
    EXPECT_FLOAT_EQ(s.source->volume(), 0.4f) << "the scene's volume is kept";
}

TEST(WaveSound, PitchVariesWithinHalfTheSpreadAroundTheBase)
{
    Shore s;
    s.wave->pitch = 1;
    // Both start outside the possible pitches, so the first draw replaces them.
    float lo = 9, hi = 0;
    for (int i = 0; i < 200; ++i) {
        // Called directly, without frames, so 200 pitches are drawn without waiting for the timer.
        s.wave->WaveTime();
        lo = std::min(lo, s.source->pitch());
        hi = std::max(hi, s.source->pitch());
    }
    // Around a base of 1 the pitch may move by 0.05 either way. The two checks after these make
    // sure it does not simply stay at the base.
    EXPECT_GE(lo, 0.95f - 1e-5f);
    EXPECT_LE(hi, 1.05f + 1e-5f);
    EXPECT_LT(lo, 0.97f) << "the spread is used";
    EXPECT_GT(hi, 1.03f);
}

TEST(WaveSound, NoWaveWhilePaused)
{
    Shore s;
    s.w.scene().time().setTimeScale(0);
    // 8 s is longer than the 5 s before the first wave, so a timer that ignored the pause would be
    // caught.
    EXPECT_TRUE(s.waves(8).empty());
    EXPECT_FLOAT_EQ(s.wave->WTimer, 5.0f);
    s.w.scene().time().setTimeScale(1);
    // 5.1 s is just enough for the first wave, and the next comes at least 3 s later, so exactly
    // one is expected.
    EXPECT_EQ(s.waves(5.1f).size(), 1u);
}

} // namespace
