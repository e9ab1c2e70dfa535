// The sound fixture run as `--headless --scene tests/fixtures/audio_demo.json --frames 200 --dt 0.02
// --audio-out mix.wav` would: the written mix must match, frame by frame, the clips as the mixer's
// fades shape them (music fading out from 0.5 s to 2.5 s, effects fading in from 2.5 s to 3 s).
#include "AudioWorld.h"
#include "Signal.h"
#include "engine/audio/Decibels.h"

#include <gtest/gtest.h>

#include <filesystem>

namespace {

constexpr int kFrames = 200;
constexpr float kDt = 0.02f;

// Mixer gain of a group after the fade's update in frame `n` (1-based; 0 = before the first frame).
float fadeGain(int n, float from, float to, float delay, float duration)
{
    const double elapsed = n * double(kDt);
    const double t = elapsed < delay ? 0 : std::min(1.0, (elapsed - delay) / duration);
    return eng::heardGain(float(from + (to - from) * t));
}

struct Clip {
    std::shared_ptr<eng::SoundClip> clip;
    float volume;
    // Sample `i` at the clip's rate of a looping play that started at time 0.
    float at(size_t i) const { return volume * clip->samples()[i % clip->samples().size()] / 32768.0f; }
};

TEST(AudioDemo, TheMixShowsBothGroupsAndTheFade)
{
    const std::string assets = EMBERLEAP_ASSET_DIR;
    for (const char* clip : {"music/Level1.ogg", "sounds/Jump.wav", "sounds/Coin.wav"})
        if (!std::filesystem::exists(assets + "/" + clip))
            GTEST_SKIP() << clip << " is not baked yet (target bake_sounds)";

    test::AudioFolder folder;
    const auto file = folder / "mix.wav";
    {
        test::AudioWorld w(test::AudioWorldOptions{false, file.string()});
        std::string error;
        ASSERT_TRUE(eng::loadSceneFile(w.scene(), EMBERLEAP_FIXTURES_DIR "/audio_demo.json", error)) << error;
        auto music = w.scene().findPath("/Music")->getComponent<eng::SoundSource>();
        ASSERT_TRUE(music->clip()->isStreamed()) << "a tune is long enough to be streamed";
        w.step(kFrames, kDt);
        EXPECT_TRUE(music->isPlaying());
    }
    const test::WavRead mix = test::readMixFile(file);
    ASSERT_EQ(mix.rate, 44100);
    ASSERT_EQ(mix.samples.size(), size_t(kFrames * 882)); // frames × dt of sound

    // The clips, decoded whole, as the fixture plays them.
    std::string error;
    auto load = [&](const char* path, float volume) {
        auto c = eng::SoundClip::load(assets + "/" + path, error, 1e9);
        EXPECT_TRUE(c) << error;
        EXPECT_EQ(c->sampleRate(), 22050);
        return Clip{c, volume};
    };
    const Clip music = load("music/Level1.ogg", 0.8f);
    const Clip jump = load("sounds/Jump.wav", 0.7f);
    const Clip coin = load("sounds/Coin.wav", 0.5f);

    int compared = 0;
    int silent = 0;
    float musicStart = 0, musicMiddle = 0, effectsEnd = 0;
    for (int k = 0; k < kFrames; ++k) {
        // A gain change glides over the frame's samples, from the last frame's value to this one's.
        const float m0 = fadeGain(k, 0, -80, 0.5f, 2), m1 = fadeGain(k + 1, 0, -80, 0.5f, 2);
        const float e0 = k == 0 ? 0 : fadeGain(k, -80, 0, 2.5f, 0.5f),
                    e1 = fadeGain(k + 1, -80, 0, 2.5f, 0.5f);
        double sum = 0;
        for (size_t i = 0; i < 441; ++i) {
            const float r = float(i) / 441;
            const size_t at = size_t(k) * 441 + i;
            const float m = m0 + (m1 - m0) * r, e = e0 + (e1 - e0) * r;
            const float s = m * music.at(at) + e * (jump.at(at) + coin.at(at));
            sum += double(s) * s;
        }
        const float expected = float(std::sqrt(sum / 441));
        const float measured = test::rmsOf(mix.samples, size_t(k) * 882, size_t(k + 1) * 882);
        if (k < 25)
            musicStart += measured / 25;
        if (k >= 73 && k < 77)
            musicMiddle += measured / 4;
        if (k >= 160)
            effectsEnd += measured / 40;
        if (expected > 0.003f) {
            EXPECT_NEAR(eng::gainToDecibels(measured), eng::gainToDecibels(expected), 0.5f) << "frame " << k;
            ++compared;
        } else if (expected < 1e-6f) {
            EXPECT_LT(measured, 1e-3f) << "frame " << k << " should be silent";
            ++silent;
        }
    }
    EXPECT_GT(compared, 100);
    EXPECT_GT(musicStart, 0.02f) << "the music is heard at first";
    EXPECT_GT(effectsEnd, 0.02f) << "the effects are heard at the end";
    // Halfway through the fade (1.5 s) the music is down by about 40 dB.
    float musicClip = 0, musicClipMiddle = 0;
    for (size_t i = 0; i < 25 * 441; ++i)
        musicClip += music.at(i) * music.at(i);
    for (size_t i = 73 * 441; i < 77 * 441; ++i)
        musicClipMiddle += music.at(i) * music.at(i);
    const float dropDb =
        eng::gainToDecibels(musicMiddle / musicStart) -
        eng::gainToDecibels(std::sqrt(musicClipMiddle / (4 * 441)) / std::sqrt(musicClip / (25 * 441)));
    EXPECT_NEAR(dropDb, -40, 2) << "the music group at mid-fade";
}

} // namespace
