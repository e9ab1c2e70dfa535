#pragma once
// Waveform generators, one sample at a time. Deterministic: a seed fixes the noise, nothing else varies.
#include "Recipe.h"

#include <cstdint>

namespace synth {

// Mixes two numbers into a well-spread 64-bit seed (splitmix64 finaliser).
std::uint64_t mixSeed(std::uint64_t a, std::uint64_t b);

// White noise in [-1, 1) from a 64-bit seed.
class NoiseSource {
public:
    explicit NoiseSource(std::uint64_t seed) : state_(seed) {}
    double next();

private:
    std::uint64_t state_;
};

// One oscillator. Square and saw are band-limited (polyBLEP) so high notes do not alias harshly;
// every tonal wave starts at (or, for a square, near) 0 so that a note begins without a step. Noise holds
// each random value for one cycle of the frequency (a pitched rumble), or changes every sample at frequency
// 0.
class Oscillator {
public:
    Oscillator(Wave wave, double duty, std::uint64_t seed);
    // The value at the current phase, in [-1, 1]; then advances one sample at `frequency` Hz.
    double next(double frequency);

private:
    Wave wave_;
    double duty_;
    double phase_ = 0.0; // cycles, in [0, 1)
    double held_ = 0.0;
    NoiseSource noise_;
};

} // namespace synth
