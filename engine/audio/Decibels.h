#pragma once
// Conversions between mixer decibels and linear gains. The mixer's range is -80 dB (silence) to
// +20 dB; 0 dB leaves a signal unchanged.
#include <cmath>

namespace eng {

inline constexpr float kSilentDecibels = -80.0f;
inline constexpr float kMaxDecibels = 20.0f;

// 10^(dB / 20): 0 dB → 1, -6 dB → 0.501, -80 dB → 0.0001.
inline float decibelsToGain(float decibels)
{
    return std::pow(10.0f, decibels / 20.0f);
}

// 20 × log10(gain), floored at -80 dB (a gain of 0.0001 or less).
inline float gainToDecibels(float gain)
{
    return gain <= 0.0001f ? kSilentDecibels : 20.0f * std::log10(gain);
}

// The factor a group volume applies to what passes through it: -80 dB and below is silence.
inline float heardGain(float decibels)
{
    return decibels <= kSilentDecibels ? 0.0f : decibelsToGain(decibels);
}

} // namespace eng
