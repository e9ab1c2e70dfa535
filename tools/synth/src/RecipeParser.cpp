/*
 * Turns recipe text into an EffectRecipe or a TuneRecipe, or throws at the first mistake found.
 * loadRecipe reads the file and parseRecipe checks version and kind, then hands the root reader to
 * readEffect or readTune, which descend through the nested objects. Each object has its own
 * JsonReader, finished after its last field so that unknown names are caught; the root is finished
 * in parseRecipe. A tune is read in order of dependency: patterns refer to instruments by index,
 * and sections refer to patterns and their step counts.
 */
#include "RecipeParser.h"

#include "JsonReader.h"
#include "NoteParser.h"
#include "RecipeError.h"

#include <algorithm>
#include <fstream>
#include <map>
#include <sstream>

namespace synth {

namespace {

using nlohmann::json;

// Half the sample rate, 11025 Hz, is the highest frequency that samples at this rate can
// represent.
constexpr double kNyquist = kSampleRate / 2.0;
// Through kSeconds and kPositiveSeconds this also limits envelope times, voice starts and sweep
// times inside tunes.
constexpr double kMaxEffectSeconds = 10.0;
constexpr double kMaxTuneSeconds = 120.0;
constexpr int kMaxVoices = 16;

constexpr NumberRule kSeconds{0.0, kMaxEffectSeconds, false, "seconds"};
// Unlike kSeconds this refuses 0: an attack may be instant, but a gate, a clip or a timed sweep
// needs some duration.
constexpr NumberRule kPositiveSeconds{0.0, kMaxEffectSeconds, true, "seconds"};
constexpr NumberRule kUnit{0.0, 1.0, false, ""};
constexpr NumberRule kGain{0.0, 4.0, false, ""};
// Every clip leaves 1 dB of headroom (0.891 is -1 dBFS): no baked sound or tune reaches full scale.
constexpr NumberRule kPeak{0.0, 0.891, true, ""};
// 0 is refused because an exponential sweep cannot start from or arrive at 0.
constexpr NumberRule kToneHz{0.0, kNyquist, true, "Hz"};
// Noise may go up to the full sample rate, where the oscillator draws a new random value for each
// sample.
constexpr NumberRule kNoiseHz{0.0, kSampleRate, true, "Hz"};
constexpr NumberRule kFilterHz{0.0, kNyquist, true, "Hz"};

// Tells readVoice which fields are required: in an effect a voice must bring its own pitch and
// length, while in a tune the note can supply them.
enum class Context { Effect, Tune };

// 440 gives a constant with from and to both 440. [880, 220] leaves the time unset, so the sweep
// spans the whole voice, and [880, 220, 0.3] sets it. A bad element is reported with its index, as
// in "frequency[1]".
Sweep readSweep(const json& value, const NumberRule& rule, const std::string& file, const std::string& path)
{
    const std::string expected = "expected " + describe(rule) + ", or [from, to], or [from, to, seconds]";
    if (value.is_number()) {
        const double constant = readNumberAt(value, rule, file, path);
        return Sweep{constant, constant, std::nullopt};
    }
    // The size is checked before the elements are indexed below.
    if (!value.is_array() || value.size() < 2 || value.size() > 3) {
        failAt(file, path, expected + ", got " + shortDump(value));
    }
    Sweep sweep;
    sweep.from = readNumberAt(value[0], rule, file, path + "[0]");
    sweep.to = readNumberAt(value[1], rule, file, path + "[1]");
    if (value.size() == 3) {
        sweep.time = readNumberAt(value[2], kPositiveSeconds, file, path + "[2]");
    }
    return sweep;
}

std::optional<Sweep> optionalSweep(JsonReader& reader, const char* key, const NumberRule& rule)
{
    // reader.value fails on an absent key, so presence is tested first. This is also why the
    // expected text passed to it can be empty: it would appear only in the message for a missing
    // field.
    if (!reader.has(key)) {
        return std::nullopt;
    }
    return readSweep(reader.value(key, ""), rule, reader.file(), reader.pathOf(key));
}

Wave readWave(JsonReader& reader)
{
    static const std::map<std::string, Wave> kWaves = {{"sine", Wave::Sine},
                                                       {"square", Wave::Square},
                                                       {"triangle", Wave::Triangle},
                                                       {"saw", Wave::Saw},
                                                       {"noise", Wave::Noise}};
    const char* expected = "one of sine, square, triangle, saw, noise";
    const json& value = reader.value("wave", expected);
    // A value that is not a string goes straight to end(), because get<std::string>() would throw
    // the library's own exception instead of a RecipeError.
    const auto it = value.is_string() ? kWaves.find(value.get<std::string>()) : kWaves.end();
    if (it == kWaves.end()) {
        reader.fail(reader.pathOf("wave"), std::string("expected ") + expected + ", got " + shortDump(value));
    }
    return it->second;
}

// Takes the reader by value because callers pass a temporary. Absent fields keep the defaults of
// EnvelopeDef, so those are stated in one place.
EnvelopeDef readEnvelope(JsonReader reader)
{
    const EnvelopeDef defaults;
    EnvelopeDef envelope;
    envelope.attack = reader.number("attack", kSeconds, defaults.attack);
    envelope.decay = reader.number("decay", kSeconds, defaults.decay);
    envelope.sustain = reader.number("sustain", kUnit, defaults.sustain);
    envelope.release = reader.number("release", kSeconds, defaults.release);
    envelope.curve = reader.number("curve", NumberRule{0.0, 16.0, true, ""}, defaults.curve);
    reader.finish();
    return envelope;
}

VoiceDef readVoice(JsonReader reader, Context context, std::uint32_t defaultSeed)
{
    VoiceDef voice;
    // The wave has to be read first, since the range of "frequency" and whether it may be missing
    // depend on it.
    voice.wave = readWave(reader);
    voice.duty = reader.number("duty", NumberRule{0.05, 0.95, false, ""}, voice.duty);
    voice.frequency = optionalSweep(reader, "frequency", voice.wave == Wave::Noise ? kNoiseHz : kToneHz);
    // Without a frequency, noise is white and a tone in a tune follows the note; a tone in an
    // effect has no pitch to fall back on.
    if (!voice.frequency && voice.wave != Wave::Noise && context == Context::Effect) {
        reader.fail(reader.pathOf("frequency"),
                    "missing, expected " + describe(kToneHz) + ", or [from, to], or [from, to, seconds]");
    }
    voice.transpose = reader.number("transpose", NumberRule{-48.0, 48.0, false, "semitones"}, 0.0);
    if (reader.has("vibrato")) {
        JsonReader vibrato = reader.object("vibrato");
        // Passing no fallback makes both fields required once "vibrato" is present, although the
        // whole object is optional.
        voice.vibrato.rate = vibrato.number("rate", NumberRule{0.0, 50.0, false, "Hz"}, std::nullopt);
        voice.vibrato.depth =
            vibrato.number("depth", NumberRule{0.0, 24.0, false, "semitones"}, std::nullopt);
        vibrato.finish();
    }
    if (reader.has("envelope")) {
        voice.envelope = readEnvelope(reader.object("envelope"));
    }
    voice.noise = reader.number("noise", kUnit, voice.noise);
    voice.volume = reader.number("volume", kGain, voice.volume);
    voice.start = reader.number("start", kSeconds, voice.start);
    // For an effect the getter runs even when the field is absent, so that it reports the missing
    // length. In a tune an absent length stays unset and the note's gate applies.
    if (context == Context::Effect || reader.has("length")) {
        voice.length = reader.number("length", kPositiveSeconds, std::nullopt);
    }
    voice.lowPass = optionalSweep(reader, "lowPass", kFilterHz);
    voice.highPass = optionalSweep(reader, "highPass", kFilterHz);
    if (reader.has("bandPass")) {
        JsonReader band = reader.object("bandPass");
        BandPassDef bandPass;
        // The centre is required and may sweep, so the raw value is fetched and passed to
        // readSweep. It uses the paths of the inner reader, giving messages such as
        // "voices[0].bandPass.frequency".
        bandPass.frequency = readSweep(band.value("frequency", "a number (Hz)"), kFilterHz, band.file(),
                                       band.pathOf("frequency"));
        bandPass.q = band.number("q", NumberRule{0.1, 50.0, false, ""}, bandPass.q);
        band.finish();
        voice.bandPass = bandPass;
    }
    if (reader.has("echo")) {
        JsonReader echo = reader.object("echo");
        voice.echo.time = echo.number("time", NumberRule{0.0, 2.0, true, "seconds"}, std::nullopt);
        // The limit of 0.9 makes each repeat quieter than the one before, so echoes die away. A
        // feedback of 0 is accepted and leaves the echo disabled, as EchoDef::isEnabled tests for
        // it.
        voice.echo.feedback = echo.number("feedback", NumberRule{0.0, 0.9, false, ""}, std::nullopt);
        echo.finish();
    }
    // The upper limit 1 << 30 fits in an int, so the value passes through the integer getter and
    // the cast to unsigned unchanged.
    voice.seed =
        static_cast<std::uint32_t>(reader.integer("seed", 0, 1 << 30, static_cast<int>(defaultSeed)));
    // Must stay after the last getter, or a valid field read later would be reported as unknown.
    reader.finish();
    return voice;
}

std::vector<VoiceDef> readVoices(const json& value, Context context, const std::string& file,
                                 const std::string& path)
{
    if (!value.is_array() || value.empty() || value.size() > kMaxVoices) {
        failAt(file, path,
               "expected an array of 1 to " + std::to_string(kMaxVoices) + " voices, got " +
                   shortDump(value));
    }
    std::vector<VoiceDef> voices;
    for (std::size_t i = 0; i < value.size(); ++i) {
        // The default seed is the position plus one, so voices[0] gets 1 and voices[1] gets 2.
        // Layered noise voices therefore differ unless the recipe gives them the same seed.
        voices.push_back(readVoice(JsonReader(value[i], file, path + "[" + std::to_string(i) + "]"), context,
                                   static_cast<std::uint32_t>(i + 1)));
    }
    return voices;
}

EffectRecipe readEffect(JsonReader& root)
{
    EffectRecipe effect;
    effect.voices = readVoices(root.value("voices", "an array of voices"), Context::Effect, root.file(),
                               root.pathOf("voices"));
    effect.loop = root.boolean("loop", effect.loop);
    // A loop needs an explicit length, because that is where the sound wraps. Otherwise the field
    // is optional, and leaving it out lets the clip run until the last voice falls silent.
    if (effect.loop || root.has("length")) {
        effect.length = root.number("length", kPositiveSeconds, std::nullopt);
    }
    effect.peak = root.number("peak", kPeak, effect.peak);
    return effect;
}

InstrumentDef readInstrument(const std::string& name, const json& value, const std::string& file,
                             const std::string& path)
{
    InstrumentDef instrument;
    instrument.name = name;
    JsonReader reader(value, file, path);
    // Without "voices" the same object is read as a voice, so its "volume" sets the voice's gain
    // and the instrument's stays 1. With "voices" present, "volume" is the gain of the whole
    // instrument. In the short form readVoice also finishes the reader.
    if (!reader.has("voices")) {
        // A single voice may stand for the whole instrument.
        instrument.voices.push_back(readVoice(std::move(reader), Context::Tune, 1));
        return instrument;
    }
    instrument.voices = readVoices(reader.value("voices", ""), Context::Tune, file, reader.pathOf("voices"));
    instrument.volume = reader.number("volume", kGain, instrument.volume);
    reader.finish();
    return instrument;
}

// Accepts one string or several. The chunks are tokenised one by one but share the running step
// and the held notes, so ["C4 -", "- ."] is a note of 3 steps followed by a rest. A single token
// cannot be split across two strings.
std::vector<std::string> readNoteChunks(const json& value, const std::string& file, const std::string& path)
{
    const char* expected = "expected a string of notes or an array of such strings, got ";
    std::vector<std::string> chunks;
    if (value.is_string()) {
        chunks.push_back(value.get<std::string>());
    } else if (value.is_array()) {
        for (std::size_t i = 0; i < value.size(); ++i) {
            if (!value[i].is_string()) {
                failAt(file, path + "[" + std::to_string(i) + "]", expected + shortDump(value[i]));
            }
            chunks.push_back(value[i].get<std::string>());
        }
    } else {
        failAt(file, path, expected + shortDump(value));
    }
    return chunks;
}

bool hasUnpitchedTone(const InstrumentDef& instrument)
{
    // True when some tonal voice depends on the note for its pitch. Noise is left out because it
    // can sound without a frequency.
    return std::any_of(instrument.voices.begin(), instrument.voices.end(),
                       [](const VoiceDef& voice) { return voice.wave != Wave::Noise && !voice.frequency; });
}

PatternDef readPattern(const std::string& name, JsonReader reader, const TuneRecipe& tune,
                       const std::map<std::string, int>& instruments)
{
    PatternDef pattern;
    pattern.name = name;
    const std::string instrumentName = reader.text("instrument", std::nullopt);
    const auto found = instruments.find(instrumentName);
    if (found == instruments.end()) {
        std::string known;
        // Lists the names in alphabetical order, the order of the map.
        for (const auto& [known1, index] : instruments) {
            known += (known.empty() ? "" : ", ") + known1;
        }
        reader.fail(reader.pathOf("instrument"),
                    "unknown instrument \"" + instrumentName + "\" (known: " + known + ")");
    }
    pattern.instrument = found->second;
    pattern.volume = reader.number("volume", kGain, pattern.volume);
    // Applied while the note names are parsed, so hits, which carry no pitch, are not affected.
    const int transpose = reader.integer("transpose", -48, 48, 0);
    const std::string notesPath = reader.pathOf("notes");
    PatternNotes notes = parsePatternNotes(
        readNoteChunks(reader.value("notes", "a string of notes"), reader.file(), notesPath), transpose,
        reader.file(), notesPath);
    reader.finish();
    // With 4 beats of 4 steps a bar has 16 steps: 32 passes and 30 does not. A pattern of only bar
    // lines has 0 steps and is refused separately, since 0 % 16 is 0. readSection relies on this
    // when it divides by the step count.
    if (notes.steps == 0 || notes.steps % tune.stepsPerBar() != 0) {
        failAt(reader.file(), notesPath,
               std::to_string(notes.steps) + " steps, expected a whole number of bars (" +
                   std::to_string(tune.stepsPerBar()) + " steps each)");
    }
    const InstrumentDef& instrument = tune.instruments[pattern.instrument];
    // A note without a frequency is a hit. This check needs the finished instrument, which is why
    // instruments are read before patterns.
    for (const NoteEvent& note : notes.notes) {
        if (!note.frequency && hasUnpitchedTone(instrument)) {
            failAt(reader.file(), notesPath + ": step " + std::to_string(note.step + 1),
                   "the hit 'x' needs every tonal voice of instrument \"" + instrument.name +
                       "\" to set a frequency");
        }
    }
    pattern.steps = notes.steps;
    pattern.notes = std::move(notes.notes);
    return pattern;
}

SectionDef readSection(const json& value, const TuneRecipe& tune, const std::map<std::string, int>& patterns,
                       const std::string& file, const std::string& path)
{
    SectionDef section;
    // Points either at the section itself or at its "play" array. Both belong to the parsed
    // document, so the pointer stays valid after the block below.
    const json* names = &value;
    std::string namesPath = path;
    std::optional<JsonReader> reader;
    // The object form exists to add a repeat count; a plain array of names plays once.
    if (value.is_object()) {
        reader.emplace(value, file, path);
        names = &reader->value("play", "an array of pattern names");
        namesPath = reader->pathOf("play");
        section.repeat = reader->integer("repeat", 1, 64, 1);
        reader->finish();
    }
    if (!names->is_array() || names->empty()) {
        failAt(file, namesPath,
               "expected an array of pattern names (or {\"play\": [...], \"repeat\": n}), got " +
                   shortDump(*names));
    }
    int longest = 0;
    for (std::size_t i = 0; i < names->size(); ++i) {
        const json& name = (*names)[i];
        // As with the wave name, anything but a string is treated as not found, so the error
        // carries the recipe path.
        const auto found = name.is_string() ? patterns.find(name.get<std::string>()) : patterns.end();
        if (found == patterns.end()) {
            failAt(file, namesPath + "[" + std::to_string(i) + "]",
                   "expected the name of a pattern, got " + shortDump(name));
        }
        section.patterns.push_back(found->second);
        longest = std::max(longest, tune.patterns[found->second].steps);
    }
    // A second pass, because the longest pattern must be known first. Beside a pattern of 64
    // steps, 16 and 32 fit evenly; beside one of 48 steps, 32 leaves a remainder of 16 and is
    // refused.
    for (int index : section.patterns) {
        const PatternDef& pattern = tune.patterns[index];
        if (longest % pattern.steps != 0) {
            failAt(file, namesPath,
                   "pattern \"" + pattern.name + "\" (" + std::to_string(pattern.steps) +
                       " steps) does not repeat evenly within the section's " + std::to_string(longest) +
                       " steps");
        }
    }
    return section;
}

TuneRecipe readTune(JsonReader& root)
{
    TuneRecipe tune;
    // The tempo is required although TuneRecipe has a default of 120, as no fallback is passed.
    tune.tempo = root.number("tempo", NumberRule{20.0, 400.0, false, "beats per minute"}, std::nullopt);
    tune.beatsPerBar = root.integer("beatsPerBar", 1, 16, tune.beatsPerBar);
    tune.stepsPerBeat = root.integer("stepsPerBeat", 1, 16, tune.stepsPerBeat);
    tune.peak = root.number("peak", kPeak, tune.peak);

    const json& instruments = root.value("instruments", "an object of named instruments");
    if (!instruments.is_object() || instruments.empty()) {
        root.fail(root.pathOf("instruments"),
                  "expected an object of named instruments, got " + shortDump(instruments));
    }
    std::map<std::string, int> instrumentIndex;
    for (const auto& [name, value] : instruments.items()) {
        // The current size is the index the instrument gets from the push below. The library
        // iterates over keys in sorted order, so indices follow the names alphabetically and not
        // the layout of the file.
        instrumentIndex[name] = static_cast<int>(tune.instruments.size());
        tune.instruments.push_back(
            readInstrument(name, value, root.file(), root.pathOf("instruments." + name)));
    }

    const json& patterns = root.value("patterns", "an object of named patterns");
    if (!patterns.is_object() || patterns.empty()) {
        root.fail(root.pathOf("patterns"),
                  "expected an object of named patterns, got " + shortDump(patterns));
    }
    std::map<std::string, int> patternIndex;
    for (const auto& [name, value] : patterns.items()) {
        patternIndex[name] = static_cast<int>(tune.patterns.size());
        // The half-built tune is passed in, with its instruments and bar length already complete.
        tune.patterns.push_back(readPattern(
            name, JsonReader(value, root.file(), root.pathOf("patterns." + name)), tune, instrumentIndex));
    }

    const std::string arrangementPath = root.pathOf("arrangement");
    const json& arrangement = root.value("arrangement", "an array of sections");
    if (!arrangement.is_array() || arrangement.empty()) {
        root.fail(arrangementPath, "expected an array of sections, got " + shortDump(arrangement));
    }
    double seconds = 0.0;
    for (std::size_t i = 0; i < arrangement.size(); ++i) {
        tune.arrangement.push_back(readSection(arrangement[i], tune, patternIndex, root.file(),
                                               arrangementPath + "[" + std::to_string(i) + "]"));
        int longest = 0;
        for (int index : tune.arrangement.back().patterns) {
            longest = std::max(longest, tune.patterns[index].steps);
        }
        // At tempo 120 with 4 steps per beat a step lasts 60 / 480 = 0.125 s, so a section of 32
        // steps played twice adds 8 s.
        seconds += longest * tune.arrangement.back().repeat * tune.secondsPerStep();
    }
    // Tested once over the whole arrangement, repeats included, so the message gives the full
    // duration.
    if (seconds > kMaxTuneSeconds) {
        std::ostringstream what;
        what << "the tune lasts " << seconds << " s, expected at most " << kMaxTuneSeconds << " s";
        root.fail(arrangementPath, what.str());
    }
    return tune;
}

} // namespace

Recipe parseRecipe(std::string_view text, const std::string& file)
{
    // Owns the JSON that all readers refer to, so it must live until the root is finished. The
    // recipe holds its own copies and can outlive it.
    json document;
    // The library's exceptions are turned into RecipeError here, so callers deal with a single
    // error type for bad syntax and bad fields.
    try {
        document = json::parse(text.begin(), text.end());
    } catch (const json::exception& error) { // a number beyond a double is an out_of_range error
        std::string what = error.what();
        // Drop the library's "[json.exception.parse_error.101] " prefix.
        const std::size_t bracket = what.find("] ");
        // A message without the prefix is kept whole.
        if (bracket != std::string::npos) {
            what = what.substr(bracket + 2);
        }
        failAt(file, "", "not valid JSON: " + what);
    }
    // Refuses a document whose top level is not an object. The empty path makes field paths start
    // at the field name itself.
    JsonReader root(document, file, "");
    const std::string expectedVersion = std::to_string(kRecipeVersion);
    const json& version = root.value("version", expectedVersion.c_str());
    // Checked before any other field, so a recipe of another version is reported as such and not
    // as a list of odd fields. The string "1" does not equal the number 1 and is refused.
    if (version != kRecipeVersion) {
        root.fail("version", "expected " + expectedVersion + ", got " + shortDump(version) +
                                 " (this baker reads version " + expectedVersion + " only)");
    }
    const char* kinds = "\"effect\" or \"tune\"";
    const json& kind = root.value("kind", kinds);
    Recipe recipe;
    // A kind that is not a string compares unequal to both names and ends in the error below.
    if (kind == "effect") {
        recipe = readEffect(root);
    } else if (kind == "tune") {
        recipe = readTune(root);
    } else {
        root.fail("kind", std::string("expected ") + kinds + ", got " + shortDump(kind));
    }
    // Comes after the branch has read its fields, so a field of the other kind, such as "tempo" in
    // an effect, is reported as unknown.
    root.finish();
    return recipe;
}

Recipe loadRecipe(const std::string& path)
{
    // Binary mode passes the bytes on unchanged on every platform.
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        failAt(path, "", "cannot read the file");
    }
    std::ostringstream text;
    text << in.rdbuf();
    // The path doubles as the file name shown in error messages.
    return parseRecipe(text.str(), path);
}

} // namespace synth
