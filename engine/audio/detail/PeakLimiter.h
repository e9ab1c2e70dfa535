#pragma once
// The master output's limiter for a mix that is rendered by the engine itself (the offline device):
// samples under the threshold pass untouched, a louder peak turns the gain down at once, and the
// gain comes back over the release time. Several loud sounds at once then stay under full scale
// instead of clipping. A sound device's own mix has OpenAL's limiter.
#include <algorithm>
#include <cmath>

namespace eng::detail {

class PeakLimiter {
public:
    // `threshold`: the highest level let through (linear); `releaseSeconds`: the gain's way back to 1.
    PeakLimiter(int sampleRate, float threshold = 0.891f, float releaseSeconds = 0.08f)
        : threshold_(threshold),
          release_(std::exp(-1.0f / (std::max(releaseSeconds, 1e-3f) * float(sampleRate))))
    {
    }

    void process(float* samples, int frames)
    {
        for (int i = 0; i < frames; ++i) {
            const float level = std::fabs(samples[i]);
            // The gain this sample needs; the held gain only recovers toward 1 at the release rate.
            const float needed = level > threshold_ ? threshold_ / level : 1.0f;
            gain_ = std::min(needed, 1.0f - (1.0f - gain_) * release_);
            samples[i] *= gain_;
        }
    }

private:
    float threshold_;
    float release_;
    float gain_ = 1.0f;
};

} // namespace eng::detail
