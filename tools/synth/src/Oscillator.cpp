/*
 * Produces wave samples from a running phase counted in cycles, and noise by scrambling a counter.
 * Oscillator::next evaluates the wave at the current phase and then advances it, so the frequency
 * can change at each call without a jump in phase. polyBlep smooths the jumps of square and saw
 * over the samples next to them.
 */
#include "Oscillator.h"

#include <algorithm>
#include <cmath>
#include <numbers>

namespace synth {

namespace {

// Correction around a unit step at phase 0, for a phase moving `step` cycles per sample.
double polyBlep(double phase, double step)
{
    // Just after the jump the correction goes from -1 to 0. A step of 0 matches neither branch, so
    // nothing is divided by it.
    if (phase < step) {
        const double t = phase / step;
        return t + t - t * t - 1.0;
    }
    if (phase > 1.0 - step) {
        const double t = (phase - 1.0) / step;
        return t * t + t + t + 1.0;
    }
    return 0.0;
}

double wrap(double phase)
{
    // Also brings negative phases into range: 0.1 - 0.5 becomes 0.6.
    return phase - std::floor(phase);
}

} // namespace

std::uint64_t mixSeed(std::uint64_t a, std::uint64_t b)
{
    std::uint64_t z = a * 0x9E3779B97F4A7C15ull + b + 0x632BE59BD9B4E019ull;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    return z ^ (z >> 31);
}

double NoiseSource::next()
{
    state_ += 0x9E3779B97F4A7C15ull;
    std::uint64_t z = state_;
    z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
    z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
    z ^= z >> 31;
    // The top 53 bits as a fraction in [0, 1), mapped to [-1, 1).
    return static_cast<double>(z >> 11) * (2.0 / 9007199254740992.0) - 1.0;
}

Oscillator::Oscillator(Wave wave, double duty, std::uint64_t seed) : wave_(wave), duty_(duty), noise_(seed)
{
    // Noise plays held_ before drawing again, so the first cycle needs a value now.
    held_ = noise_.next();
}

double Oscillator::next(double frequency)
{
    // At half a cycle per sample the two polyBlep ranges just meet; a larger step would make them
    // overlap.
    const double step = std::min(frequency / kSampleRate, 0.5);
    double value = 0.0;
    switch (wave_) {
    case Wave::Sine:
        value = std::sin(2.0 * std::numbers::pi * phase_);
        break;
    case Wave::Square:
        value = phase_ < duty_ ? 1.0 : -1.0;
        value += polyBlep(phase_, step) - polyBlep(wrap(phase_ - duty_), step);
        value -= 2.0 * duty_ - 1.0; // remove the offset of an uneven duty
        break;
    case Wave::Triangle:
        // The shift of 0.75 starts the wave at 0, rising: phase 0.25 gives 1 and phase 0.75 gives
        // -1.
        value = 2.0 * std::abs(2.0 * wrap(phase_ + 0.75) - 1.0) - 1.0;
        break;
    case Wave::Saw: {
        // Shifting by half a cycle starts the saw at 0 and moves its jump to phase 0.5.
        const double shifted = wrap(phase_ + 0.5);
        value = 2.0 * shifted - 1.0 - polyBlep(shifted, step);
        break;
    }
    case Wave::Noise:
        if (frequency <= 0.0) {
            return noise_.next();
        }
        value = held_;
        // Uses the frequency without the 0.5 cap, so at kSampleRate each sample draws a new value.
        // This case returns by itself to skip the capped advance below.
        if (phase_ + frequency / kSampleRate >= 1.0) {
            held_ = noise_.next();
        }
        phase_ = wrap(phase_ + frequency / kSampleRate);
        return value;
    }
    phase_ = wrap(phase_ + step);
    return value;
}

} // namespace synth
