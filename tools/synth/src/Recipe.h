#pragma once
// The in-memory form of a sound recipe: what the parser fills and the renderers read.
// Every default lives here; the recipe format in README.md documents the same values.
// Times are seconds, frequencies hertz, levels linear gains (1 = full scale).
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

namespace synth {

// Every clip is rendered at this rate, mono.
inline constexpr int kSampleRate = 22050;
// The only recipe version this build reads.
inline constexpr int kRecipeVersion = 1;

enum class Wave { Sine, Square, Triangle, Saw, Noise };

// A value that moves exponentially from `from` to `to` over `time` seconds (over the whole sounding
// voice when `time` is unset) and then stays at `to`. A constant has from == to.
struct Sweep {
    double from = 0.0;
    double to = 0.0;
    std::optional<double> time;

    bool isConstant() const { return from == to; }
};

// Linear attack to 1, decay to `sustain`, hold while the gate is open, release to 0 after it.
// `curve` bends decay and release: 1 is a straight line, larger values drop faster at first.
struct EnvelopeDef {
    double attack = 0.002;
    double decay = 0.0;
    double sustain = 1.0;
    double release = 0.01;
    double curve = 1.0;
};

// Pitch wobble: `depth` semitones either side, `rate` cycles per second.
struct VibratoDef {
    double rate = 0.0;
    double depth = 0.0;
};

// A resonant band-pass around `frequency`; higher `q` is narrower and rings longer.
struct BandPassDef {
    Sweep frequency;
    double q = 1.0;
};

// Repeats of the voice `time` seconds apart, each `feedback` times the previous one.
struct EchoDef {
    double time = 0.0;
    double feedback = 0.0;

    bool isEnabled() const { return time > 0.0 && feedback > 0.0; }
};

// One sound generator: an oscillator or noise with an envelope, pitch motion and filters.
struct VoiceDef {
    Wave wave = Wave::Sine;
    double duty = 0.5;              // square only: fraction of the cycle that is high
    std::optional<Sweep> frequency; // unset: white noise, or (in a tune) the note's pitch
    double transpose = 0.0;         // semitones added to every pitch the voice plays (layers, detune)
    VibratoDef vibrato;
    EnvelopeDef envelope;
    double noise = 0.0;            // 0..1 of white noise mixed into a tonal wave
    double volume = 0.5;           // gain of this voice in the mix
    double start = 0.0;            // offset from the clip's start (effects) or the note's start (tunes)
    std::optional<double> length;  // gate time before the release; in a tune unset = the note's
    std::optional<Sweep> lowPass;  // one-pole low-pass cutoff, Hz
    std::optional<Sweep> highPass; // one-pole high-pass cutoff, Hz
    std::optional<BandPassDef> bandPass;
    EchoDef echo;
    std::uint32_t seed = 1; // noise seed; the same seed gives the same noise
};

// A sound effect: voices layered from the clip's start.
struct EffectRecipe {
    std::vector<VoiceDef> voices;
    std::optional<double> length; // clip length; unset = until the last voice falls silent
    bool loop = false;            // true: sound past the end wraps into the start
    double peak = 0.8;            // the clip is scaled so that its loudest sample has this level
};

// A playable sound of a tune: one voice or several layered.
struct InstrumentDef {
    std::string name;
    std::vector<VoiceDef> voices;
    double volume = 1.0;
};

// One note or hit of a pattern, in steps from the pattern's start.
struct NoteEvent {
    int step = 0;
    int steps = 1;                   // gate length in steps (a note plus its holds)
    std::optional<double> frequency; // unset: a hit at the instrument's own pitch
};

struct PatternDef {
    std::string name;
    int instrument = 0; // index into TuneRecipe::instruments
    int steps = 0;      // a whole number of bars
    std::vector<NoteEvent> notes;
    double volume = 1.0;
};

// Patterns that start together; shorter ones repeat to fill the longest.
struct SectionDef {
    std::vector<int> patterns; // indices into TuneRecipe::patterns
    int repeat = 1;
};

// A looping tune: the arrangement's sections in order, then back to the first.
struct TuneRecipe {
    double tempo = 120.0; // beats per minute
    int beatsPerBar = 4;
    int stepsPerBeat = 4;
    double peak = 0.7;
    std::vector<InstrumentDef> instruments;
    std::vector<PatternDef> patterns;
    std::vector<SectionDef> arrangement;

    int stepsPerBar() const { return beatsPerBar * stepsPerBeat; }
    double secondsPerStep() const { return 60.0 / (tempo * stepsPerBeat); }
};

using Recipe = std::variant<EffectRecipe, TuneRecipe>;

} // namespace synth
