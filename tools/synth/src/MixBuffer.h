#pragma once
// A clip being mixed: sounds are added at sample offsets. In a looping clip whatever runs past the end
// wraps into the start, so the loop point joins like any other pair of samples.
#include <cstddef>
#include <vector>

namespace synth {

class MixBuffer {
public:
    MixBuffer(std::size_t length, bool wrap);

    // Adds `sound` starting at `offset`. Returns true when a non-wrapping clip had to cut it off.
    bool add(const std::vector<float>& sound, std::size_t offset);
    // Fades the last `seconds` of the clip linearly to silence.
    void fadeOutEnd(double seconds);
    // The mix scaled so that its loudest sample is `peak`; a silent mix stays silent.
    std::vector<float> scaledToPeak(double peak) const;

    std::size_t size() const { return samples_.size(); }

private:
    std::vector<double> samples_;
    bool wrap_;
};

} // namespace synth
