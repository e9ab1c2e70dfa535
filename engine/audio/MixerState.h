#pragma once
// The running values of a mixer: each group's volume in decibels, starting from the asset's, and the
// linear gain each group applies to what it carries (its own volume times those of all its parents).
#include "engine/audio/Mixer.h"

#include <memory>
#include <string_view>
#include <vector>

namespace eng {

class MixerState {
public:
    explicit MixerState(std::shared_ptr<const Mixer> mixer);

    const Mixer& mixer() const { return *mixer_; }
    const std::shared_ptr<const Mixer>& shared() const { return mixer_; }

    // Sets an exposed parameter in decibels, clamped to -80..20 dB. An unknown name (or a value that
    // is not a number) logs one warning and changes nothing; false then.
    bool setFloat(std::string_view name, float decibels);
    // The parameter's current value in decibels; an unknown name logs one warning, false then.
    bool getFloat(std::string_view name, float& decibels) const;
    bool hasParameter(std::string_view name) const { return mixer_->findParameter(name) >= 0; }

    // Volume of a group in decibels (no parameter needed), and setting it directly.
    float groupVolume(int group) const { return volumes_[size_t(group)]; }
    void setGroupVolume(int group, float decibels);
    // Linear gain of everything routed to `group`: heardGain of it and all its parents (-80 dB = 0).
    float groupGain(int group) const { return gains_[size_t(group)]; }
    // Counts changes, so users can tell when gains must be re-applied.
    unsigned revision() const { return revision_; }

private:
    void recompute();

    std::shared_ptr<const Mixer> mixer_;
    std::vector<float> volumes_;
    std::vector<float> gains_;
    unsigned revision_ = 0;
};

} // namespace eng
