/*
 * Keeps two arrays parallel to the mixer's groups: volumes in decibels, and the linear gains
 * derived from them. Changes go through setGroupVolume, which recomputes every gain and raises the
 * revision that callers compare.
 */
#include "engine/audio/MixerState.h"

#include "engine/audio/Decibels.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace eng {

MixerState::MixerState(std::shared_ptr<const Mixer> mixer) : mixer_(std::move(mixer))
{
    for (const Mixer::Group& g : mixer_->groups())
        volumes_.push_back(g.volume);
    gains_.resize(volumes_.size());
    recompute();
}

bool MixerState::setFloat(std::string_view name, float decibels)
{
    const int p = mixer_->findParameter(name);
    if (p < 0) {
        Log::warning("Mixer: no exposed parameter \"" + std::string(name) + "\"");
        return false;
    }
    // Tested before clamping, because a NaN would pass through std::clamp and spread into the
    // gains.
    if (!std::isfinite(decibels)) {
        Log::warning("Mixer: \"" + std::string(name) + "\" needs a number of decibels");
        return false;
    }
    setGroupVolume(mixer_->parameters()[size_t(p)].group, decibels);
    return true;
}

bool MixerState::getFloat(std::string_view name, float& decibels) const
{
    const int p = mixer_->findParameter(name);
    if (p < 0) {
        Log::warning("Mixer: no exposed parameter \"" + std::string(name) + "\"");
        return false;
    }
    decibels = volumes_[size_t(mixer_->parameters()[size_t(p)].group)];
    return true;
}

void MixerState::setGroupVolume(int group, float decibels)
{
    decibels = std::clamp(decibels, kSilentDecibels, kMaxDecibels);
    // Compared after clamping, so asking for 30 dB on a group already at 20 changes nothing and
    // leaves the revision alone.
    if (volumes_[size_t(group)] == decibels)
        return;
    volumes_[size_t(group)] = decibels;
    recompute();
}

void MixerState::recompute()
{
    // Parents are listed before their children, so one pass in order sees each parent's product first.
    const auto& groups = mixer_->groups();
    for (size_t i = 0; i < groups.size(); ++i) {
        // With master and effects both at -6 dB, effects gets about 0.501 × 0.501 = 0.251. A group
        // at -80 dB gives 0 to everything below it.
        const float own = heardGain(volumes_[i]);
        gains_[i] = groups[i].parent < 0 ? own : own * gains_[size_t(groups[i].parent)];
    }
    // The constructor passes through here too, so a new state starts at revision 1.
    ++revision_;
}

} // namespace eng
