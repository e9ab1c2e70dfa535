// Outputs (device, none, muted, file), the recorded mix file, and MixerFade.
#include "AudioWorld.h"
#include "Signal.h"
#include "engine/audio/MixerFade.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

// Drives the audio system through its different outputs and checks what is logged, what the engine
// reports as silent and what reaches the recorded file; the last tests follow a fade's effect on a
// mixer parameter. The first test builds the system by itself and advances time by hand, while the
// others go through a whole engine.
std::shared_ptr<const eng::Mixer> defaultMixer()
{
    return std::make_shared<const eng::Mixer>(eng::Mixer::makeDefault());
}

// A missing device is not a failed start: create still returns a system, marked silent, with a
// single warning. The log capture stays open to the end, so the last check also covers playing and
// releasing a voice.
TEST(AudioSystem, WithoutADeviceRunsSilentAndSaysSoOnce)
{
    eng::Time time;
    eng::LogCapture log;
    eng::AudioOptions options;
    options.output = eng::AudioOptions::Output::Device;
    options.deviceName = "no such sound device";
    std::string error;
    auto audio = eng::AudioSystem::create(time, defaultMixer(), options, error);
    ASSERT_TRUE(audio) << error;
    EXPECT_TRUE(audio->isSilent());
    ASSERT_EQ(log.lines().size(), 1u);
    EXPECT_EQ(log.lines()[0].level, eng::LogLevel::Warning);
    EXPECT_NE(log.lines()[0].text.find("runs silent"), std::string::npos) << log.lines()[0].text;

    // Sources still work: they keep their state in time.
    const int v = audio->createVoice();
    audio->setClip(v, test::makeSine(441, 0.5f, 0.1));
    audio->play(v);
    EXPECT_TRUE(audio->isPlaying(v));
    // Ten frames of 0.02 s make 0.2 s, past the end of the 0.1 s clip, so a voice that nobody
    // hears must still finish by the clock.
    for (int i = 0; i < 10; ++i) {
        time.beginFrame(0.02f);
        audio->endOfFrame();
    }
    EXPECT_FALSE(audio->isPlaying(v));
    audio->releaseVoice(v);
    EXPECT_EQ(log.lines().size(), 1u);
}

// Silence that was asked for is not a problem to report, unlike the missing device above, so no
// line mentioning Audio may appear.
TEST(AudioSystem, MuteAndHeadlessAreSilentWithoutALine)
{
    struct Case {
        bool mute, headless;
    };
    for (const Case& c : {Case{true, false}, Case{false, true}}) {
        eng::LogCapture log;
        eng::EngineConfig config;
        config.assetDir = EMBERLEAP_ASSET_DIR;
        config.mute = c.mute;
        config.headless = c.headless;
        eng::Engine engine(config);
        std::string error;
        ASSERT_TRUE(engine.init({}, error)) << error;
        ASSERT_TRUE(engine.scene().system<eng::AudioSystem>());
        EXPECT_TRUE(engine.scene().system<eng::AudioSystem>()->isSilent());
        EXPECT_EQ(log.count("Audio"), 0);
    }
}

// Unlike a missing device, an output file that cannot be opened stops init, and the error names
// both the option and the path.
TEST(AudioSystem, AnUnwritableMixFileFailsStartWithOneLine)
{
    eng::EngineConfig config;
    config.assetDir = EMBERLEAP_ASSET_DIR;
    config.audioOut = "/no/such/folder/mix.wav";
    eng::Engine engine(config);
    std::string error;
    EXPECT_FALSE(engine.init({}, error));
    EXPECT_NE(error.find("--audio-out: /no/such/folder/mix.wav: cannot write the file"), std::string::npos)
        << error;
}

// The length follows the frame times passed in, not the wall clock: 200 frames of 0.02 s give
// 176400 samples, and 7 of 1/60 s give 5145.
TEST(AudioSystem, TheMixFileHoldsFramesTimesFrameTime)
{
    struct Case {
        int frames;
        float dt;
    };
    for (const Case& c : {Case{200, 0.02f}, Case{7, 1.0f / 60}, Case{3, 0.5f}}) {
        test::AudioFolder folder;
        const auto file = folder / "out.wav";
        {
            test::AudioWorld w(test::AudioWorldOptions{false, file.string()});
            w.put("test/sine.wav", test::makeSine(441, 0.5f, 1));
            w.source("S", R"("clip":"test/sine.wav","loop":true)");
            // Read while the engine is still alive; the second read comes after the scope has
            // destroyed it, so both states of the file are covered.
            w.step(c.frames, c.dt);
            // The header is complete between frames, before the engine ends.
            EXPECT_EQ(test::readMixFile(file).samples.size(), w.samples.size());
        }
        const test::WavRead mix = test::readMixFile(file);
        EXPECT_EQ(mix.channels, 1);
        EXPECT_EQ(mix.bits, 16);
        EXPECT_EQ(mix.rate, 44100);
        // The RIFF size leaves out the first 8 bytes of a 44-byte header, hence 36, plus 2 bytes
        // for each 16-bit mono sample.
        EXPECT_EQ(mix.riffSize, 36 + 2 * mix.samples.size());
        // Frames longer than the engine's cap (1/3 s) count as the cap.
        const double frameTime = std::min(double(c.dt), double(eng::Time::kMaxFrameTime));
        // For the 0.5 s case each frame counts as 1/3 s, so three frames give about 44100 samples
        // rather than 66150.
        EXPECT_NEAR(double(mix.samples.size()), c.frames * frameTime * 44100, 1) << c.frames << " × " << c.dt;
        EXPECT_NEAR(test::peakOf(mix.samples), 0.5f, 0.01f);
    }
}

TEST(AudioSystem, UnknownParameterThroughTheSceneWarnsAndChangesNothing)
{
    test::AudioWorld w;
    w.put("test/sine.wav", test::makeSine(441, 0.5f, 1));
    w.source("S", R"("clip":"test/sine.wav","loop":true,"output":"effects")");
    eng::LogCapture log;
    EXPECT_FALSE(w.audio()->setFloat("soundVolume", -80));
    EXPECT_FALSE(w.audio()->setFloat("SFX", -80));
    EXPECT_EQ(log.lines().size(), 2u);
    w.step(5);
    EXPECT_NEAR(test::peakOf(w.samples, w.at(0.02)), 0.5f, 0.01f);
    // Starts at a value other than the expected 0, so the check proves that getFloat wrote to it.
    float db = 1;
    EXPECT_TRUE(w.audio()->getFloat("SoundVolume", db));
    EXPECT_EQ(db, 0);
}

// MixerFade: linear in decibels, after its delay, reaching its target exactly.
TEST(MixerFade, FadesLinearlyInDecibels)
{
    test::AudioWorld w(test::AudioWorldOptions{true, ""});
    w.load(R"({"version":1,"objects":[{"name":"F","components":[{"type":"MixerFade","parameter":"MusicVolume",
        "from":-10,"to":-50,"duration":1,"delay":0.2}]}]})");
    auto value = [&] {
        float db = 0;
        w.audio()->getFloat("MusicVolume", db);
        return db;
    };
    // No frame has run yet: the start value is applied as soon as the fade is loaded, before its
    // delay begins.
    EXPECT_EQ(value(), -10);
    struct Step {
        int frames;
        float expect;
    };
    // 0.02 s frames: after 0.2 s of delay, -40 dB per second.
    for (const Step& s :
         {Step{5, -10}, Step{10, -10}, Step{25, -22}, Step{35, -30}, Step{60, -50}, Step{100, -50}}) {
        // The cases give total frame counts, so only the difference is stepped. At 25 frames 0.5 s
        // have passed, 0.3 s of them after the delay: -10 - 40 × 0.3 = -22.
        w.step(s.frames - int(w.scene().time().frameCount()));
        EXPECT_NEAR(value(), s.expect, 1e-3f) << "after " << s.frames << " frames";
    }
    auto* fade = w.scene().findPath("/F")->getComponent<eng::MixerFade>();
    EXPECT_TRUE(fade->isDone());
    // Enabling it again starts over.
    fade->setEnabled(false);
    fade->setEnabled(true);
    EXPECT_EQ(value(), -10);
    EXPECT_FALSE(fade->isDone());
}

// A zero duration jumps to the target once the delay is over. With 0.2 s, the first 0.02 s frame
// covers a tenth of the 80 dB, giving -72.
TEST(MixerFade, EdgeCases)
{
    struct Case {
        const char* fields;
        int warnings;
        float after1, afterAll; // MusicVolume after 1 frame and after 20
    };
    const Case cases[] = {
        {R"("parameter":"MusicVolume","from":0,"to":-80,"duration":0)", 0, -80, -80},
        {R"("parameter":"MusicVolume","from":-80,"to":0,"duration":0,"delay":0.1)", 0, -80, 0},
        {R"("parameter":"MusicVolume","from":-80,"to":0,"duration":0.2)", 0, -72, 0},
        {R"("parameter":"Loudness","from":-80,"to":0,"duration":0.2)", 1, 0, 0},
    };
    for (const Case& c : cases) {
        test::AudioWorld w(test::AudioWorldOptions{true, ""});
        // Opened before the load so that a warning given while loading is caught too; an unknown
        // parameter may warn once in all, not once a frame.
        eng::LogCapture log;
        w.load(std::string(R"({"version":1,"objects":[{"name":"F","components":[{"type":"MixerFade",)") +
               c.fields + "}]}]}");
        float db = 0;
        w.step(1);
        w.audio()->getFloat("MusicVolume", db);
        EXPECT_NEAR(db, c.after1, 1e-3f) << c.fields;
        w.step(19);
        w.audio()->getFloat("MusicVolume", db);
        EXPECT_NEAR(db, c.afterAll, 1e-3f) << c.fields;
        EXPECT_EQ(log.count("Mixer: no exposed parameter"), c.warnings) << c.fields;
    }
}

} // namespace
