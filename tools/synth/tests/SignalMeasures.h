#pragma once
// Numbers that tell what a clip sounds like without listening: level, pitch and steps between samples.
#include <algorithm>
#include <cmath>
#include <cstddef>
#include <vector>

namespace synth::test {

inline double peakOf(const std::vector<float>& samples, std::size_t begin = 0, std::size_t end = SIZE_MAX)
{
    double peak = 0.0;
    for (std::size_t i = begin; i < std::min(end, samples.size()); ++i) {
        peak = std::max(peak, static_cast<double>(std::abs(samples[i])));
    }
    return peak;
}

inline double rmsOf(const std::vector<float>& samples, std::size_t begin = 0, std::size_t end = SIZE_MAX)
{
    end = std::min(end, samples.size());
    if (end <= begin) {
        return 0.0;
    }
    double energy = 0.0;
    for (std::size_t i = begin; i < end; ++i) {
        energy += static_cast<double>(samples[i]) * samples[i];
    }
    return std::sqrt(energy / static_cast<double>(end - begin));
}

// Rising zero crossings per second within [begin, end): the pitch of a plain tone.
inline double crossingsPerSecond(const std::vector<float>& samples, int sampleRate, std::size_t begin = 0,
                                 std::size_t end = SIZE_MAX)
{
    end = std::min(end, samples.size());
    int crossings = 0;
    for (std::size_t i = begin + 1; i < end; ++i) {
        if (samples[i - 1] < 0.0f && samples[i] >= 0.0f) {
            ++crossings;
        }
    }
    return end > begin ? crossings * static_cast<double>(sampleRate) / static_cast<double>(end - begin) : 0.0;
}

// The `fraction` quantile (0..1) of the absolute steps between neighbouring samples.
inline double stepQuantile(const std::vector<float>& samples, double fraction)
{
    std::vector<float> steps;
    steps.reserve(samples.size());
    for (std::size_t i = 1; i < samples.size(); ++i) {
        steps.push_back(std::abs(samples[i] - samples[i - 1]));
    }
    if (steps.empty()) {
        return 0.0;
    }
    const auto at = steps.begin() + static_cast<long>(fraction * static_cast<double>(steps.size() - 1));
    std::nth_element(steps.begin(), at, steps.end());
    return *at;
}

} // namespace synth::test
