// The synthesiser's building blocks measured on small recipes: pitch, envelopes, filters, timing of
// tune steps, wrapping at the loop point, and the WAV bytes.
#include "Envelope.h"
#include "NoteParser.h"
#include "RecipeParser.h"
#include "Renderer.h"
#include "SignalMeasures.h"
#include "WavFile.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace synth {
namespace {

using test::crossingsPerSecond;
using test::peakOf;
using test::rmsOf;

// Turns a time into a sample index, dropping any fraction: at 22050 samples per second, 0.5 s
// gives 11025 and 0.05 s gives 1102.
std::size_t at(double seconds)
{
    return static_cast<std::size_t>(seconds * kSampleRate);
}

std::vector<float> renderText(const std::string& text)
{
    return renderRecipe(parseRecipe(text, "Test.json"));
}

// The extra text lands between "kind" and "voices", so it must be empty or end with a comma, as in
// "peak": 0.5 followed by one.
std::vector<float> renderVoiceText(const std::string& voice, const std::string& extra = "")
{
    return renderText(R"({"version": 1, "kind": "effect", )" + extra + R"("voices": [)" + voice + "]}");
}

// The expected values follow from A4 = 440 Hz with 12 equal steps per octave: A0 is four octaves
// down, 440 / 16 = 27.5, and C4 is nine semitones down, 440 * 2^(-9/12) = 261.6256. C#4 and Db4
// must give the same pitch.
TEST(Notes, NamesGiveEqualTemperedFrequencies)
{
    struct Case {
        const char* name;
        double hertz;
    };
    for (const Case& c : std::vector<Case>{{"A4", 440.0},
                                           {"A0", 27.5},
                                           {"C4", 261.6256},
                                           {"C#4", 277.1826},
                                           {"Db4", 277.1826},
                                           {"Bb2", 116.5409},
                                           {"C8", 4186.009}}) {
        // ASSERT stops the test here, because the next line dereferences the optional.
        ASSERT_TRUE(noteFrequency(c.name).has_value()) << c.name;
        EXPECT_NEAR(*noteFrequency(c.name), c.hertz, 0.001) << c.name;
    }
    // Each entry breaks the form in its own way: a letter past G, an octave too high, no octave,
    // lower case, an accidental without an octave, a surplus digit and an empty name.
    for (const char* bad : {"H4", "C9", "C", "c4", "C#", "A44", ""}) {
        EXPECT_FALSE(noteFrequency(bad).has_value()) << bad;
    }
}

TEST(Notes, HoldsLengthenTheNotesStartedLastAndBarLinesTakeNoStep)
{
    // The strings are read as one run, so the hold opening the second one lengthens the 'x' ending
    // the first. The chord takes step 0 and its hold step 1, the rest step 2, 'x' step 3, the
    // second hold step 4 and G4 step 5: six steps but four notes, as the chord counts as two.
    const PatternNotes notes = parsePatternNotes({"C4+E4 - . | x", "- G4"}, 12, "T.json", "notes");
    EXPECT_EQ(notes.steps, 6);
    ASSERT_EQ(notes.notes.size(), 4u);
    EXPECT_EQ(notes.notes[0].steps, 2);
    EXPECT_EQ(notes.notes[1].steps, 2);
    EXPECT_NEAR(*notes.notes[0].frequency, 523.2511, 0.001); // transposed an octave up
    EXPECT_EQ(notes.notes[2].step, 3);
    // A hit carries no pitch of its own.
    EXPECT_FALSE(notes.notes[2].frequency.has_value());
    EXPECT_EQ(notes.notes[2].steps, 2);
    EXPECT_EQ(notes.notes[3].step, 5);
}

TEST(Render, WavesSoundAtTheirFrequency)
{
    for (const char* wave : {"sine", "square", "triangle", "saw"}) {
        const std::vector<float> tone =
            renderVoiceText(std::string(R"({"wave": ")") + wave + R"(", "frequency": 440, "length": 1.0})");
        // Measures the middle 0.8 s to stay clear of the start and end of the tone. That span
        // holds 352 cycles, and one crossing more or less shifts the result by 1.25 Hz, well
        // within the tolerance.
        EXPECT_NEAR(crossingsPerSecond(tone, kSampleRate, at(0.1), at(0.9)), 440.0, 3.0) << wave;
    }
}

TEST(Render, ASweepMovesThePitchAndThenHolds)
{
    const std::vector<float> tone =
        renderVoiceText(R"({"wave": "sine", "frequency": [200, 800, 0.5], "length": 1.0})");
    // A sweep linear in hertz would average 260 over this first 0.1 s, right at the bound; one
    // moving by equal ratios averages about 231.
    EXPECT_LT(crossingsPerSecond(tone, kSampleRate, 0, at(0.1)), 260.0);
    EXPECT_NEAR(crossingsPerSecond(tone, kSampleRate, at(0.55), at(0.95)), 800.0, 5.0);
}

TEST(Render, FiltersShapeNoise)
{
    const std::vector<float> white =
        renderVoiceText(R"({"wave": "noise", "length": 1.0})", R"("peak": 0.5, )");
    const std::vector<float> low =
        renderVoiceText(R"({"wave": "noise", "length": 1.0, "lowPass": 200})", R"("peak": 0.5, )");
    const std::vector<float> band = renderVoiceText(
        R"({"wave": "noise", "length": 1.0, "bandPass": {"frequency": 1000, "q": 12}})", R"("peak": 0.5, )");
    // Independent samples centred on zero cross upwards about once in four, which is near 5500 per
    // second at this rate. Crossing counts don't depend on level, so scaling to the peak doesn't
    // affect them.
    EXPECT_GT(crossingsPerSecond(white, kSampleRate), 4000.0);
    EXPECT_LT(crossingsPerSecond(low, kSampleRate) * 3.0, crossingsPerSecond(white, kSampleRate));
    EXPECT_NEAR(crossingsPerSecond(band, kSampleRate), 1000.0, 200.0);
}

TEST(Render, EnvelopeRisesDecaysHoldsAndReleasesToZero)
{
    // With the gate open for 1 s, 0.15 s is halfway through the decay from 1 to 0.5, hence 0.75,
    // and 1.1 s is halfway through the 0.2 s release, hence 0.25. In the early-gate check the
    // attack has reached 0.5 at 0.05 s, and half the release later 0.25 is left.
    const EnvelopeDef envelope{0.1, 0.1, 0.5, 0.2, 1.0};
    struct Case {
        double time;
        double level;
    };
    for (const Case& c : std::vector<Case>{{-0.1, 0.0},
                                           {0.05, 0.5},
                                           {0.1, 1.0},
                                           {0.15, 0.75},
                                           {0.5, 0.5},
                                           {1.1, 0.25},
                                           {1.2, 0.0},
                                           {2.0, 0.0}}) {
        EXPECT_NEAR(envelopeLevel(envelope, 1.0, c.time), c.level, 1e-9) << c.time;
    }
    // A gate closing during the attack releases from where the attack had got to.
    EXPECT_NEAR(envelopeLevel(envelope, 0.05, 0.15), 0.25, 1e-9);
}

TEST(Render, EchoesRepeatQuieter)
{
    const std::vector<float> clip = renderVoiceText(
        R"({"wave": "sine", "frequency": 440, "length": 0.02, "echo": {"time": 0.1, "feedback": 0.5}})");
    // Later peaks are divided by this one, so the overall scaling of the clip cancels out.
    const double first = peakOf(clip, 0, at(0.05));
    EXPECT_NEAR(peakOf(clip, at(0.1), at(0.15)) / first, 0.5, 0.02);
    EXPECT_NEAR(peakOf(clip, at(0.2), at(0.25)) / first, 0.25, 0.02);
    // The clip has to run on until the echoes have faded; ending it while they are audible would
    // fail here.
    EXPECT_LT(std::abs(clip.back()), 1e-3);
}

TEST(Render, NoiseFollowsItsSeed)
{
    const auto noise = [](int seed) {
        return renderVoiceText(R"({"wave": "noise", "length": 0.1, "seed": )" + std::to_string(seed) + "}");
    };
    EXPECT_EQ(noise(3), noise(3));
    EXPECT_NE(noise(3), noise(4));
}

TEST(Render, ALoopingEffectWrapsItsTailIntoTheStart)
{
    // The tone runs from 0.4 s to 0.7 s in a 0.5 s loop, so its last 0.2 s should land at the
    // start, leaving silence between about 0.2 s and 0.4 s.
    const std::string voice = R"({"wave": "sine", "frequency": 300, "start": 0.4, "length": 0.3})";
    const std::vector<float> looped = renderVoiceText(voice, R"("loop": true, "length": 0.5, )");
    ASSERT_EQ(looped.size(), at(0.5));
    EXPECT_GT(rmsOf(looped, 0, at(0.18)), 0.1);
    EXPECT_LT(peakOf(looped, at(0.22), at(0.38)), 1e-6);
    // The same voice without the loop: nothing wraps, so the start stays silent and the tone is
    // cut at 0.5 s.
    const std::vector<float> cut = renderVoiceText(voice, R"("length": 0.5, )");
    EXPECT_LT(peakOf(cut, 0, at(0.38)), 1e-6);
    EXPECT_LT(std::abs(cut.back()), 1e-3) << "a one-shot cut short fades out";
}

// A beat lasts 0.4 s and a step 0.2 s, so a bar is 8 steps or 1.6 s. The blip has no attack, which
// makes its onset sharp enough to locate, and the pad plays only on the very last step with a
// release that outlasts the loop.
const std::string kTimingTune =
    R"({"version": 1, "kind": "tune", "tempo": 150, "beatsPerBar": 4, "stepsPerBeat": 2,
  "instruments": {"blip": {"wave": "sine", "frequency": 1000, "length": 0.01,
                           "envelope": {"attack": 0, "release": 0.001}},
                  "pad": {"wave": "triangle", "envelope": {"attack": 0.01, "release": 0.3}}},
  "patterns": {"hits": {"instrument": "blip", "notes": ". . x . . . . ."},
               "tail": {"instrument": "pad", "notes": ". . . . . . . . | . . . . . . . A3"}},
  "arrangement": [["hits", "tail"]]})";

TEST(Render, TuneStepsLandOnTheirSamplesAndTheLoopIsWholeBars)
{
    const TuneRecipe tune = std::get<TuneRecipe>(parseRecipe(kTimingTune, "T.json"));
    EXPECT_EQ(tuneSteps(tune), 16);
    const std::vector<float> clip = renderTune(tune);
    // Two bars of 4 beats at 150 beats per minute.
    ASSERT_EQ(clip.size(), static_cast<std::size_t>(std::lround(2 * 4 * 0.4 * kSampleRate)));
    // The one-bar hit pattern repeats in the second bar: hits start exactly at steps 2 and 10.
    for (long step : {2L, 10L}) {
        // Step 2 falls at 0.4 s, sample 8820, so stepping back 200 samples below can't go under
        // zero.
        const std::size_t onset = stepToSample(tune, step);
        EXPECT_LT(peakOf(clip, onset - 200, onset), 0.05) << step;
        EXPECT_GT(peakOf(clip, onset, onset + 50), 0.1) << step;
    }
}

TEST(Render, ANoteRingingPastTheLoopPointWrapsIntoTheStart)
{
    const TuneRecipe tune = std::get<TuneRecipe>(parseRecipe(kTimingTune, "T.json"));
    const std::vector<float> clip = renderTune(tune);
    // The A3 on the last step rings on into the first hit's lead-in.
    EXPECT_GT(rmsOf(clip, 0, stepToSample(tune, 1)), 0.05);
    const double joint = std::abs(clip.front() - clip.back());
    // The jump across the loop point must not stand out from the steps inside the clip, or it
    // would click on each pass. A high quantile is used so that a few extreme steps don't loosen
    // the bound.
    EXPECT_LE(joint, test::stepQuantile(clip, 0.995));
}

TEST(Wav, HeaderDescribes16BitMonoPcm)
{
    const std::vector<std::uint8_t> bytes = encodeWav({0, 1, -2});
    // 44 header bytes plus three samples of two bytes.
    ASSERT_EQ(bytes.size(), 50u);
    const auto u32 = [&](std::size_t at) {
        // WAV numbers are little-endian. The top byte is widened to unsigned before its shift,
        // since shifting it as an int could reach the sign bit.
        return bytes[at] | bytes[at + 1] << 8 | bytes[at + 2] << 16 |
               static_cast<std::uint32_t>(bytes[at + 3]) << 24;
    };
    const auto u16 = [&](std::size_t at) { return bytes[at] | bytes[at + 1] << 8; };
    EXPECT_EQ(std::string(bytes.begin(), bytes.begin() + 4), "RIFF");
    // The RIFF size leaves out the first 8 bytes: 50 - 8 = 42.
    EXPECT_EQ(u32(4), 42u);
    EXPECT_EQ(std::string(bytes.begin() + 8, bytes.begin() + 16), "WAVEfmt ");
    EXPECT_EQ(u16(20), 1); // PCM
    EXPECT_EQ(u16(22), 1); // mono
    EXPECT_EQ(u32(24), 22050u);
    // Bytes per second: 22050 samples of two bytes.
    EXPECT_EQ(u32(28), 44100u);
    EXPECT_EQ(u16(34), 16);
    EXPECT_EQ(std::string(bytes.begin() + 36, bytes.begin() + 40), "data");
    EXPECT_EQ(u32(40), 6u);
    EXPECT_EQ(u16(46), 1);
    // Samples start at byte 44, so this is the third one, -2 in two's complement.
    EXPECT_EQ(u16(48), 0xFFFE);
}

TEST(Wav, SamplesRoundAndClampToSixteenBits)
{
    // The scale is 32767 on both sides, so -1 gives -32767 and not -32768. 0.5 scales to 16383.5
    // and rounds up to 16384, where truncation would give 16383.
    EXPECT_EQ(toPcm16({0.0f, 1.0f, -1.0f, 2.0f, -2.0f, 0.5f}),
              (std::vector<std::int16_t>{0, 32767, -32767, 32767, -32767, 16384}));
}

} // namespace
} // namespace synth
