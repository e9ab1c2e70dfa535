// Sources rendered through the loopback device: what they play is measured in the samples.
#include "AudioWorld.h"
#include "Signal.h"

#include <gtest/gtest.h>

namespace {

constexpr float kAmp = 0.8f;

// A world with a looping 441 Hz sine under "test/sine.wav" and a 0.2 s one-shot under "test/short.wav".
struct World : test::AudioWorld {
    explicit World(test::AudioWorldOptions o = {}) : test::AudioWorld(o)
    {
        put("test/sine.wav", test::makeSine(441, kAmp, 1.0));
        put("test/short.wav", test::makeSine(441, kAmp, 0.2));
    }
};

TEST(SoundSource, VolumeAndPitchReachTheSamples)
{
    struct Case {
        float volume, pitch;
    };
    for (const Case& c : {Case{1, 1}, Case{0.5f, 1}, Case{0.25f, 2}, Case{1, 0.5f}, Case{0, 1}}) {
        World w;
        // Fields come from data before the component is created.
        w.source("S", R"("clip":"test/sine.wav","loop":true,"volume":)" + std::to_string(c.volume) +
                          R"(,"pitch":)" + std::to_string(c.pitch));
        w.step(25); // 0.5 s
        ASSERT_EQ(w.samples.size(), w.at(0.5));
        const size_t from = w.at(0.05);
        EXPECT_NEAR(test::peakOf(w.samples, from), kAmp * c.volume, 0.01f) << c.volume << " " << c.pitch;
        if (c.volume > 0) {
            EXPECT_NEAR(test::frequencyOf(w.samples, w.rate(), from), 441 * c.pitch, 2)
                << c.volume << " " << c.pitch;
        }
    }
}

TEST(SoundSource, SettersReachAPlayingSource)
{
    World w;
    eng::SoundSource* s = w.source("S", R"("clip":"test/sine.wav","loop":true)");
    w.step(5);
    s->setVolume(0.5f);
    s->setPitch(1.5f);
    w.samples.clear();
    w.step(10);
    EXPECT_NEAR(test::peakOf(w.samples, w.at(0.02)), kAmp * 0.5f, 0.01f);
    EXPECT_NEAR(test::frequencyOf(w.samples, w.rate(), w.at(0.02)), 661.5f, 3);
    s->setVolume(7); // clamped to full volume
    EXPECT_EQ(s->volume(), 1);
}

TEST(SoundSource, GroupVolumesReachTheSamples)
{
    struct Case {
        const char* output;
        float sound, music;
        float gain;
    };
    const Case cases[] = {
        {"effects", 0, -80, 1}, {"effects", -6, 0, 0.501187f},
        {"effects", -80, 0, 0}, {"music", -80, -20, 0.1f},
        {"music", 0, -80, 0},   {"settings/mixer.json#music", 0, -6, 0.501187f},
        {nullptr, -80, -80, 1}, // no output group: the root, which no parameter touches
    };
    for (const Case& c : cases) {
        World w;
        const std::string output = c.output ? std::string(R"(,"output":")") + c.output + "\"" : "";
        w.source("S", R"("clip":"test/sine.wav","loop":true)" + output);
        w.audio()->setFloat("SoundVolume", c.sound);
        w.audio()->setFloat("MusicVolume", c.music);
        w.step(10);
        EXPECT_NEAR(test::peakOf(w.samples, w.at(0.05)), kAmp * c.gain, 0.01f)
            << (c.output ? c.output : "none");
    }
}

TEST(SoundSource, PlayStopLoopAndRestart)
{
    World w;
    eng::SoundSource* once = w.source("Once", R"("clip":"test/short.wav","playOnEnable":false)");
    eng::SoundSource* looped =
        w.source("Loop", R"("clip":"test/short.wav","playOnEnable":false,"loop":true,"output":"music")");
    w.audio()->setFloat("MusicVolume", -80); // hear the one-shot alone first
    EXPECT_FALSE(once->isPlaying());
    w.step(5);
    EXPECT_EQ(test::peakOf(w.samples), 0) << "nothing plays by itself";

    once->play();
    looped->play();
    EXPECT_TRUE(once->isPlaying());
    w.step(15); // 0.3 s: the one-shot has ended, the loop goes on
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looped->isPlaying());
    const size_t start = w.at(0.1);
    EXPECT_NEAR(test::peakOf(w.samples, start, start + w.at(0.19)), kAmp, 0.01f);
    EXPECT_LT(test::peakOf(w.samples, start + w.at(0.21)), 1e-4f) << "the one-shot is silent after its end";

    w.audio()->setFloat("MusicVolume", 0);
    w.samples.clear();
    w.step(25);
    // (A gain change glides over one rendered piece, the first frame here.)
    for (double t = 0.02; t < 0.48; t += 0.04)
        EXPECT_NEAR(test::rmsOf(w.samples, w.at(t), w.at(t + 0.02)), kAmp / std::sqrt(2.0f), 0.02f)
            << "loop gap at " << t;

    looped->stop();
    EXPECT_FALSE(looped->isPlaying());
    w.samples.clear();
    w.step(5);
    EXPECT_LT(test::peakOf(w.samples, w.at(0.01)), 1e-4f);
    looped->stop(); // stopping a silent source does nothing
}

TEST(SoundSource, PlayRestartsFromTheBeginning)
{
    // A 441 Hz tone that fades from full scale to silence over 0.5 s: its level tells the position.
    std::vector<int16_t> pcm(11025);
    for (size_t i = 0; i < pcm.size(); ++i)
        pcm[i] =
            int16_t(30000.0 * (1.0 - double(i) / pcm.size()) * std::sin(2 * M_PI * 441 * double(i) / 22050));
    World w;
    w.put("test/fall.wav", eng::SoundClip::fromSamples(pcm, 1, 22050));
    eng::SoundSource* s = w.source("S", R"("clip":"test/fall.wav")");
    w.step(15); // 0.3 s in: the level has fallen to ~0.4 of full
    const float late = test::peakOf(w.samples, w.at(0.28), w.at(0.3));
    EXPECT_GT(late, 0.35f);
    EXPECT_LT(late, 0.45f);
    w.samples.clear();
    s->play();
    w.step(1);
    EXPECT_GT(test::peakOf(w.samples, 0, w.at(0.005)), 0.85f) << "back at the beginning";
    EXPECT_TRUE(s->isPlaying());
    w.step(14);
    EXPECT_TRUE(s->isPlaying()) << "restarted 0.3 s ago; 0.2 s remain";
    w.step(11);
    EXPECT_FALSE(s->isPlaying());
}

TEST(SoundSource, DisabledSourcesAreSilent)
{
    World w;
    eng::SoundSource* s = w.source("S", R"("clip":"test/sine.wav","loop":true)");
    w.step(2);
    EXPECT_TRUE(s->isPlaying());
    s->setEnabled(false);
    EXPECT_FALSE(s->isPlaying());
    s->play();
    EXPECT_FALSE(s->isPlaying()) << "a disabled source does not play";
    w.scene().findPath("/S")->setActive(false);
    s->setEnabled(true);
    s->play();
    w.samples.clear();
    w.step(3);
    EXPECT_LT(test::peakOf(w.samples, w.at(0.01)), 1e-4f);
    w.scene().findPath("/S")->setActive(true); // playOnEnable starts it again
    EXPECT_TRUE(s->isPlaying());
}

TEST(SoundSource, TimeScaleZeroDoesNotPauseSound)
{
    World w;
    eng::SoundSource* s = w.source("S", R"("clip":"test/short.wav")");
    w.scene().time().setTimeScale(0);
    w.step(5);
    EXPECT_NEAR(test::peakOf(w.samples, w.at(0.02)), kAmp, 0.01f);
    w.step(10);
    EXPECT_FALSE(s->isPlaying()) << "the clip ran its course in real time";
    EXPECT_EQ(w.samples.size(), w.at(0.3));
}

// The same play, loop and stop states when nothing is heard (no device, --mute).
TEST(SoundSource, SilentOutputKeepsThePlayingState)
{
    World w(test::AudioWorldOptions{true, ""});
    ASSERT_TRUE(w.audio()->isSilent());
    eng::SoundSource* once = w.source("Once", R"("clip":"test/short.wav","pitch":2)");
    eng::SoundSource* looped = w.source("Loop", R"("clip":"test/short.wav","loop":true)");
    EXPECT_TRUE(once->isPlaying());
    w.step(4); // 0.08 s at double speed = 0.16 s of 0.2
    EXPECT_TRUE(once->isPlaying());
    w.scene().time().setTimeScale(0);
    w.step(2);
    EXPECT_FALSE(once->isPlaying());
    EXPECT_TRUE(looped->isPlaying());
    w.step(50);
    EXPECT_TRUE(looped->isPlaying());
    looped->stop();
    EXPECT_FALSE(looped->isPlaying());
    once->play();
    EXPECT_TRUE(once->isPlaying());
    EXPECT_TRUE(w.samples.empty());
}

// Music longer than the streaming limit plays from a few buffers, loops without a gap and ends.
TEST(SoundSource, StreamedClipsLoopSeamlesslyAndEnd)
{
    test::AudioFolder folder;
    auto tune = test::makeSine(300, 0.5f, eng::SoundClip::kStreamLongerThan + 0.5);
    const auto file = folder / "tune.wav";
    test::WavLayout layout;
    layout.data = test::pcm16Bytes(tune->samples());
    test::writeBytes(file, test::wavBytes(layout));
    World w;
    std::string error;
    ASSERT_TRUE(w.engine().assets().load<eng::SoundClip>(file.string(), error)->isStreamed());
    eng::SoundSource* looped =
        w.source("Loop", R"("clip":")" + file.string() + R"(","loop":true,"output":"music")");
    eng::SoundSource* once = w.source("Once", R"("clip":")" + file.string() + R"(","output":"effects")");
    w.audio()->setFloat("SoundVolume", -80);
    w.step(int((tune->seconds() + 1.5) / 0.02));
    EXPECT_TRUE(looped->isPlaying());
    EXPECT_FALSE(once->isPlaying());
    const float rms = 0.5f / std::sqrt(2.0f);
    for (double t = 0.02; t + 0.02 < w.samples.size() / double(w.rate()); t += 0.01)
        ASSERT_NEAR(test::rmsOf(w.samples, w.at(t), w.at(t + 0.01)), rms, 0.02f) << "at " << t << " s";
    EXPECT_NEAR(test::frequencyOf(w.samples, w.rate()), 300, 0.5f);
    // A restart of a streamed clip starts from its first sample (a sine's rising start).
    w.samples.clear();
    looped->play();
    w.step(1);
    EXPECT_NEAR(w.samples[0], 0, 0.01f);
    EXPECT_GT(w.samples[10], 0);
}

} // namespace
