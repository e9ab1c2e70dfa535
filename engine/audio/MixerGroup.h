#pragma once
// A handle to one group of a mixer, for component fields (`Asset<MixerGroup> output`).
// In data a group is named by "settings/mixer.json#effects", or by its bare name ("effects"), which
// means a group of the engine's mixer, settings/mixer.json. The loader checks that the group exists.
#include "engine/assets/AssetDatabase.h"

#include <string>

namespace eng {

// The asset path of the mixer that the engine runs.
inline constexpr const char* kMixerPath = "settings/mixer.json";

struct MixerGroup {
    std::string mixer; // asset path of the mixer file
    std::string name;  // the group's name in that mixer
};

// Asset loader for "mixer-path#group" or "group".
std::shared_ptr<MixerGroup> loadMixerGroup(AssetDatabase& db, const std::string& path, std::string& error);

} // namespace eng
