// Reading clips: WAV variants, bad files, OGG, and streamed reading matching whole decoding.
#include "AudioWorld.h"
#include "Signal.h"
#include "engine/audio/detail/ClipStream.h"

#include <gtest/gtest.h>

namespace {

// Drains a new stream of the clip in pieces of up to 1000 frames and returns the interleaved
// samples, in the same layout as samples(), so the two can be compared directly.
std::vector<int16_t> readAll(const eng::SoundClip& clip)
{
    std::string error;
    auto stream = clip.openStream(error);
    // ASSERT_TRUE needs a function that returns void, so a failed open is recorded here and the
    // early return below keeps the null stream from being used.
    EXPECT_TRUE(stream) << error;
    std::vector<int16_t> out;
    if (!stream)
        return out;
    std::vector<int16_t> piece(size_t(1000 * clip.channels()));
    // read counts in frames, so a stereo piece of 1000 frames fills 2000 values; a count of 0 or
    // less ends the loop.
    for (int n; (n = stream->read(piece.data(), 1000)) > 0;)
        out.insert(out.end(), piece.begin(), piece.begin() + n * clip.channels());
    return out;
}

// Every case is loaded twice from the same bytes, once decoded whole and once streamed, and both
// ways must give the same format, length and samples.
TEST(SoundClip, ReadsWavVariantsAsSixteenBit)
{
    struct Case {
        const char* name;
        test::WavLayout layout;
        std::vector<int16_t> expect;
    };
    auto wav = [](int channels, int rate, int bits, std::vector<uint8_t> data) {
        test::WavLayout w;
        w.channels = channels;
        w.rate = rate;
        w.bits = bits;
        w.data = std::move(data);
        return w;
    };
    // Covers two things at once: the format tag has to be taken from the sub-format, and the
    // padded chunk has to be skipped to reach the data.
    test::WavLayout extensible = wav(1, 22050, 16, test::pcm16Bytes({7, 8, 9}));
    extensible.extensible = true;
    extensible.listChunk = true;
    // A data chunk that claims more than the file holds is read as far as it goes (whole frames).
    test::WavLayout cut = wav(2, 22050, 16, test::pcm16Bytes({5, 6, 7}));
    // The three samples are 6 bytes, one and a half stereo frames, so the lone 7 is dropped and
    // {5, 6} remains.
    cut.declaredDataBytes = 1000;
    // 8-bit WAV samples are unsigned around 128 and widen as (v - 128) * 256: 255 gives 32512, 192
    // gives 16384 and 0 gives -32768.
    const std::vector<Case> cases = {
        {"16-bit mono",
         wav(1, 22050, 16, test::pcm16Bytes({0, 1000, -32768, 32767})),
         {0, 1000, -32768, 32767}},
        {"8-bit mono", wav(1, 11025, 8, {128, 255, 0, 192}), {0, 32512, -32768, 16384}},
        {"16-bit stereo", wav(2, 44100, 16, test::pcm16Bytes({1, -1, 2, -2})), {1, -1, 2, -2}},
        {"8-bit stereo", wav(2, 8000, 8, {0, 255, 128, 128}), {-32768, 32512, 0, 0}},
        {"extensible, odd chunk before the data", extensible, {7, 8, 9}},
        {"cut short", cut, {5, 6}},
    };

    test::AudioFolder folder;
    for (const Case& c : cases) {
        const auto file = folder / "clip.wav";
        test::writeBytes(file, test::wavBytes(c.layout));
        // The limit is in seconds: these clips are far shorter than 1000, so they are decoded
        // whole, while a limit of 0 makes them stream.
        for (double streamAbove : {1000.0, 0.0}) {
            std::string error;
            auto clip = eng::SoundClip::load(file.string(), error, streamAbove);
            ASSERT_TRUE(clip) << c.name << ": " << error;
            EXPECT_EQ(clip->channels(), c.layout.channels) << c.name;
            EXPECT_EQ(clip->sampleRate(), c.layout.rate) << c.name;
            EXPECT_EQ(clip->frames(), int64_t(c.expect.size()) / c.layout.channels) << c.name;
            EXPECT_EQ(clip->isStreamed(), streamAbove == 0) << c.name;
            EXPECT_EQ(clip->isStreamed() ? readAll(*clip) : clip->samples(), c.expect) << c.name;
        }
    }
}

// Each row expects a null clip and an error that contains the given fragment, so the rest of the
// wording may change without breaking the test.
TEST(SoundClip, BadFilesGiveOneLine)
{
    struct Case {
        const char* name;
        std::vector<uint8_t> bytes;
        const char* expect;
        // Comes last with a default, so that only the rows that depend on the file's extension
        // have to name one.
        const char* file = "bad.wav";
    };
    // Starts from a valid mono 16-bit file of two samples and applies one edit, so that a row
    // differs from a good file only in what it tests.
    auto layout = [](auto edit) {
        test::WavLayout w;
        w.data = test::pcm16Bytes({1, 2});
        edit(w);
        return test::wavBytes(w);
    };
    std::vector<uint8_t> noData = layout([](test::WavLayout&) {});
    // The RIFF header takes 12 bytes, the fmt chunk's header 8 and its plain body 16, which puts
    // the next chunk's id at 36.
    noData[36] = 'x'; // the data chunk's id
    const Case cases[] = {
        {"not RIFF", {'h', 'e', 'l', 'l', 'o', 0, 0, 0, 0, 0, 0, 0}, "not a WAV file"},
        {"float samples", layout([](test::WavLayout& w) {
             w.format = 3;
             w.bits = 32;
         }),
         "format 3"},
        {"24-bit", layout([](test::WavLayout& w) { w.bits = 24; }),
         "expected 8- or 16-bit samples, got 24-bit"},
        {"six channels", layout([](test::WavLayout& w) { w.channels = 6; }),
         "expected mono or stereo, got 6 channels"},
        {"no data", noData, "no data chunk"},
        {"bad ogg", {'O', 'g', 'g', 'S', 1, 2, 3}, "not a readable Ogg Vorbis file", "bad.ogg"},
        {"other kind", {1, 2, 3}, "expected a .wav or .ogg file", "clip.mp3"},
    };
    test::AudioFolder folder;
    for (const Case& c : cases) {
        const auto file = folder / c.file;
        test::writeBytes(file, c.bytes);
        std::string error;
        EXPECT_FALSE(eng::SoundClip::load(file.string(), error)) << c.name;
        EXPECT_NE(error.find(c.expect), std::string::npos) << c.name << ": " << error;
    }
    // Through the asset database the line names the file.
    eng::AssetDatabase db(folder / "");
    db.registerLoader<eng::SoundClip>(eng::loadSoundClip);
    std::string error;
    EXPECT_FALSE(db.load<eng::SoundClip>("missing.wav", error));
    EXPECT_NE(error.find("missing.wav: cannot open the file"), std::string::npos) << error;
}

TEST(SoundClip, DecodesOggWholeOrStreamed)
{
    const std::string file = EMBERLEAP_SOURCE_DIR "/tests/engine/audio/data/tone440.ogg";
    std::string error;
    auto whole = eng::SoundClip::load(file, error);
    ASSERT_TRUE(whole) << error;
    EXPECT_FALSE(whole->isStreamed());
    EXPECT_EQ(whole->channels(), 1);
    EXPECT_EQ(whole->sampleRate(), 22050);
    // Half a second at 22050 Hz is 11025 frames; the tolerance leaves room for a small difference
    // in the encoded length.
    EXPECT_NEAR(double(whole->frames()), 11025, 64);
    std::vector<float> s;
    for (int16_t v : whole->samples())
        s.push_back(v / 32768.0f);
    // Pitch and level are compared with tolerances because Vorbis is lossy, so the decoded samples
    // are not an exact sine.
    EXPECT_NEAR(test::frequencyOf(s, 22050), 440, 1);
    EXPECT_NEAR(test::peakOf(s), 0.5f, 0.03f);

    auto streamed = eng::SoundClip::load(file, error, 0.0);
    ASSERT_TRUE(streamed) << error;
    EXPECT_TRUE(streamed->isStreamed());
    // Exact equality is right here, unlike above: both sides decode the same compressed bytes, so
    // reading in pieces must not alter, drop or repeat a sample.
    EXPECT_EQ(readAll(*streamed), whole->samples());
    // Streamed clips keep the compressed bytes only.
    EXPECT_LT(streamed->memoryBytes(), whole->memoryBytes() / 2);
}

} // namespace
