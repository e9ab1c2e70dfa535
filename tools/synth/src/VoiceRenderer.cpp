/*
 * Synthesizes one voice for one note, sample by sample. Pitch drives the oscillator, whose output
 * is blended with extra noise, filtered, then shaped by the envelope and gain; echoes are added
 * once the whole dry sound exists. The oscillator, noise source and filters live for one call and
 * carry state from sample to sample, so samples must be made in order and no call affects the
 * next. The length formula in voiceSeconds has to follow the one in renderVoice, because callers
 * size their buffers with it.
 */
#include "VoiceRenderer.h"

#include "Envelope.h"
#include "Filters.h"
#include "Oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

namespace {

constexpr int kMaxEchoes = 16;
// Echoes quieter than this are left out.
constexpr double kEchoFloor = 0.01;

int echoCount(const EchoDef& echo)
{
    if (!echo.isEnabled()) {
        return 0;
    }
    // Solves feedback^count = kEchoFloor, which needs a feedback between 0 and 1. Feedback 0.5
    // gives 6.64, rounded up to 7 echoes; 0.9 gives 43.7, held to kMaxEchoes.
    const int count = static_cast<int>(std::ceil(std::log(kEchoFloor) / std::log(echo.feedback)));
    return std::clamp(count, 1, kMaxEchoes);
}

long toSamples(double seconds)
{
    return std::lround(seconds * kSampleRate);
}

std::optional<Sweep> pitchOf(const VoiceDef& voice, const VoiceNote& note)
{
    std::optional<Sweep> pitch = voice.frequency;
    if (note.noteFrequency) {
        const double from = *note.noteFrequency;
        // Scaling both ends by the same factor keeps the interval: a sweep from 400 to 200 played
        // at note 600 runs from 600 to 300.
        pitch = voice.frequency
                    ? Sweep{from, voice.frequency->to * from / voice.frequency->from, voice.frequency->time}
                    : Sweep{from, from, std::nullopt};
    }
    if (pitch && voice.transpose != 0.0) {
        // Twelve semitones double the frequency, so a transpose of 12 gives ratio 2 and -12 gives
        // 0.5.
        const double ratio = std::pow(2.0, voice.transpose / 12.0);
        pitch->from *= ratio;
        pitch->to *= ratio;
    }
    return pitch;
}

} // namespace

double voiceSeconds(const VoiceDef& voice, double gate)
{
    const double gateSeconds = voice.length.value_or(gate);
    return gateSeconds + voice.envelope.release + echoCount(voice.echo) * voice.echo.time;
}

std::vector<float> renderVoice(const VoiceDef& voice, const VoiceNote& note)
{
    const double gate = voice.length.value_or(note.gate);
    const double sounding = gate + voice.envelope.release;
    // At least one sample, so a voice with no gate and no release still returns a non-empty
    // result.
    const long dryLength = std::max(1L, toSamples(sounding));
    const int echoes = echoCount(voice.echo);
    const long echoStep = toSamples(voice.echo.time);

    std::vector<float> out(static_cast<std::size_t>(dryLength + echoes * echoStep), 0.0f);
    const std::optional<Sweep> pitch = pitchOf(voice, note);
    const std::uint64_t seed = mixSeed(voice.seed, note.seed);
    Oscillator oscillator(voice.wave, voice.duty, seed);
    // A seed derived once more keeps this noise apart from the oscillator's own, which starts from
    // the plain seed.
    NoiseSource extraNoise(mixSeed(seed, 1));
    OnePole lowPass;
    OnePole highPass;
    BandPass bandPass;
    const double gain = voice.volume * note.gain;

    for (long i = 0; i < dryLength; ++i) {
        const double time = static_cast<double>(i) / kSampleRate;
        double frequency = pitch ? sweepValue(*pitch, sounding, time) : 0.0;
        if (voice.vibrato.depth > 0.0 && frequency > 0.0) {
            const double wobble = std::sin(2.0 * std::numbers::pi * voice.vibrato.rate * time);
            // Depth is in semitones: at depth 1 the pitch swings between about 0.944 and 1.059
            // times its value.
            frequency *= std::pow(2.0, voice.vibrato.depth * wobble / 12.0);
        }
        double sample = oscillator.next(frequency);
        if (voice.noise > 0.0) {
            sample = (1.0 - voice.noise) * sample + voice.noise * extraNoise.next();
        }
        if (voice.highPass) {
            sample = highPass.highPass(sample, sweepValue(*voice.highPass, sounding, time));
        }
        if (voice.lowPass) {
            sample = lowPass.lowPass(sample, sweepValue(*voice.lowPass, sounding, time));
        }
        if (voice.bandPass) {
            sample = bandPass.process(sample, sweepValue(voice.bandPass->frequency, sounding, time),
                                      voice.bandPass->q);
        }
        out[static_cast<std::size_t>(i)] =
            static_cast<float>(sample * envelopeLevel(voice.envelope, gate, time) * gain);
    }

    // Each echo is a quieter copy of the dry sound, so the result still ends at silence.
    if (echoes > 0) {
        // The copy is needed because echoes may overlap the dry sound; reading from out would then
        // echo the echoes too.
        const std::vector<float> dry(out.begin(), out.begin() + dryLength);
        double level = 1.0;
        for (int echo = 1; echo <= echoes; ++echo) {
            level *= voice.echo.feedback;
            const std::size_t offset = static_cast<std::size_t>(echo * echoStep);
            for (std::size_t i = 0; i < dry.size(); ++i) {
                out[offset + i] += static_cast<float>(level) * dry[i];
            }
        }
    }
    return out;
}

} // namespace synth
