/*
 * Sums sounds in double precision and converts to float only when the mix is scaled. fadeOutEnd
 * changes just what has been mixed so far, so it has to follow the last add; scaledToPeak leaves
 * the mix untouched.
 */
#include "MixBuffer.h"

#include "Recipe.h"

#include <algorithm>
#include <cmath>

namespace synth {

MixBuffer::MixBuffer(std::size_t length, bool wrap) : samples_(length, 0.0), wrap_(wrap)
{
}

bool MixBuffer::add(const std::vector<float>& sound, std::size_t offset)
{
    const std::size_t length = samples_.size();
    if (length == 0) {
        return !sound.empty();
    }
    if (wrap_) {
        // A sound longer than the clip laps it: with length 4 and offset 6, six samples land on 2,
        // 3, 0, 1, 2, 3.
        std::size_t at = offset % length;
        for (float sample : sound) {
            samples_[at] += sample;
            if (++at == length) {
                at = 0;
            }
        }
        return false;
    }
    // The offset is tested first because length - offset is unsigned and would wrap to a huge
    // count.
    const std::size_t fits = offset >= length ? 0 : std::min(sound.size(), length - offset);
    for (std::size_t i = 0; i < fits; ++i) {
        samples_[offset + i] += sound[i];
    }
    // Losing trailing zeros does not count as cutting the sound off.
    return std::any_of(sound.begin() + static_cast<long>(fits), sound.end(),
                       [](float s) { return s != 0.0f; });
}

void MixBuffer::fadeOutEnd(double seconds)
{
    const std::size_t count = std::min(samples_.size(), static_cast<std::size_t>(seconds * kSampleRate));
    for (std::size_t i = 0; i < count; ++i) {
        // Counts back from the last sample: with count 4 the final factors are 0.75, 0.5, 0.25, 0.
        samples_[samples_.size() - 1 - i] *= static_cast<double>(i) / static_cast<double>(count);
    }
}

std::vector<float> MixBuffer::scaledToPeak(double peak) const
{
    double loudest = 0.0;
    for (double sample : samples_) {
        loudest = std::max(loudest, std::abs(sample));
    }
    const double scale = loudest > 0.0 ? peak / loudest : 0.0;
    std::vector<float> out(samples_.size());
    for (std::size_t i = 0; i < samples_.size(); ++i) {
        out[i] = static_cast<float>(samples_[i] * scale);
    }
    return out;
}

} // namespace synth
