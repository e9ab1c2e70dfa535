/*
 * Renders a recipe by sounding its voices one at a time and summing them in a MixBuffer. An effect
 * mixes each of its voices once, while a tune walks its arrangement by section, round and pattern
 * and mixes the instrument's voices at every note. Both paths size the buffer before the first
 * voice is added and scale to the recipe's peak after the last, so voice levels matter only
 * relative to one another.
 */
#include "Renderer.h"

#include "MixBuffer.h"
#include "VoiceRenderer.h"

#include <algorithm>
#include <cmath>
#include <map>

namespace synth {

namespace {

// A one-shot cut short by its explicit length ends with this fade instead of a click.
constexpr double kCutFadeSeconds = 0.005;

std::size_t toSamples(double seconds)
{
    return static_cast<std::size_t>(std::lround(seconds * kSampleRate));
}

// A voice without noise sounds the same each time it plays the same note, so a tune renders such a note
// once and mixes the copy wherever it recurs.
struct NoteKey {
    // The address identifies the voice, so a key is valid only while the tune's instruments stay
    // in place, as they do within one renderTune call.
    const VoiceDef* voice = nullptr;
    double frequency = 0.0;
    // Stands in for the gate time: a tune has one step length, so equal steps mean equal gates.
    int steps = 0;
    double gain = 0.0;

    auto operator<=>(const NoteKey&) const = default;
};

bool isRepeatable(const VoiceDef& voice)
{
    return voice.wave != Wave::Noise && voice.noise == 0.0;
}

int sectionSteps(const TuneRecipe& tune, const SectionDef& section)
{
    // Patterns of a section play side by side, so the longest sets its length: 16 and 32 steps
    // make 32. A section without patterns has 0 steps.
    int longest = 0;
    for (int index : section.patterns) {
        longest = std::max(longest, tune.patterns[static_cast<std::size_t>(index)].steps);
    }
    return longest;
}

} // namespace

std::vector<float> renderEffect(const EffectRecipe& effect)
{
    double seconds = 0.0;
    for (const VoiceDef& voice : effect.voices) {
        seconds = std::max(seconds, voice.start + voiceSeconds(voice, voice.length.value_or(0.0)));
    }
    MixBuffer mix(toSamples(effect.length.value_or(seconds)), effect.loop);
    bool cut = false;
    for (std::size_t i = 0; i < effect.voices.size(); ++i) {
        const VoiceDef& voice = effect.voices[i];
        // The index serves as the note's seed, so voices with the same seed in the recipe still
        // get different noise.
        const VoiceNote note{voice.length.value_or(0.0), std::nullopt, 1.0, i};
        // add() has to stand left of the ||. On the right it would be skipped once cut is true,
        // and the later voices would be missing from the mix.
        cut = mix.add(renderVoice(voice, note), toSamples(voice.start)) || cut;
    }
    if (cut) {
        mix.fadeOutEnd(kCutFadeSeconds);
    }
    return mix.scaledToPeak(effect.peak);
}

long tuneSteps(const TuneRecipe& tune)
{
    long steps = 0;
    for (const SectionDef& section : tune.arrangement) {
        steps += static_cast<long>(sectionSteps(tune, section)) * section.repeat;
    }
    return steps;
}

std::size_t stepToSample(const TuneRecipe& tune, long step)
{
    // Rounding from the absolute step keeps errors from building up: at 100.4 samples a step, step
    // 10 begins at 1004, not at the 1000 that ten rounded steps would give.
    return static_cast<std::size_t>(
        std::llround(static_cast<double>(step) * tune.secondsPerStep() * kSampleRate));
}

std::vector<float> renderTune(const TuneRecipe& tune)
{
    MixBuffer mix(stepToSample(tune, tuneSteps(tune)), true);
    const double stepSeconds = tune.secondsPerStep();
    std::uint64_t noteOrdinal = 0; // gives every note its own noise
    std::map<NoteKey, std::vector<float>> repeatable;
    long sectionStart = 0;
    for (const SectionDef& section : tune.arrangement) {
        const int length = sectionSteps(tune, section);
        for (int round = 0; round < section.repeat; ++round) {
            for (int index : section.patterns) {
                const PatternDef& pattern = tune.patterns[static_cast<std::size_t>(index)];
                const InstrumentDef& instrument =
                    tune.instruments[static_cast<std::size_t>(pattern.instrument)];
                // A shorter pattern starts over until the section is full: 16 steps in a 32-step
                // section give passes 0 and 1. This needs steps above 0, or the loop would not
                // end.
                for (int pass = 0; pass * pattern.steps < length; ++pass) {
                    const long patternStart =
                        sectionStart + static_cast<long>(round) * length + pass * pattern.steps;
                    for (const NoteEvent& event : pattern.notes) {
                        const std::size_t onset = stepToSample(tune, patternStart + event.step);
                        const VoiceNote note{event.steps * stepSeconds, event.frequency,
                                             instrument.volume * pattern.volume, ++noteOrdinal};
                        for (const VoiceDef& voice : instrument.voices) {
                            const std::size_t at = onset + toSamples(voice.start);
                            if (!isRepeatable(voice)) {
                                mix.add(renderVoice(voice, note), at);
                                continue;
                            }
                            const NoteKey key{&voice, event.frequency.value_or(0.0), event.steps, note.gain};
                            auto found = repeatable.find(key);
                            if (found == repeatable.end()) {
                                found = repeatable.emplace(key, renderVoice(voice, note)).first;
                            }
                            mix.add(found->second, at);
                        }
                    }
                }
            }
        }
        sectionStart += static_cast<long>(length) * section.repeat;
    }
    return mix.scaledToPeak(tune.peak);
}

std::vector<float> renderRecipe(const Recipe& recipe)
{
    if (const auto* effect = std::get_if<EffectRecipe>(&recipe)) {
        return renderEffect(*effect);
    }
    return renderTune(std::get<TuneRecipe>(recipe));
}

bool isLooping(const Recipe& recipe)
{
    if (const auto* effect = std::get_if<EffectRecipe>(&recipe)) {
        return effect->loop;
    }
    return true;
}

} // namespace synth
