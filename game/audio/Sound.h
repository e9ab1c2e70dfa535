#pragma once
// One entry of a named sound catalogue: the name callers pass, the clip, its level and spread.
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/MixerGroup.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Describe.h"

#include <string>

namespace eng {
class SoundSource;
}

namespace game {

struct Sound {
    EMBER_RECORD(Sound)
    std::string name; // compared exactly, case-sensitive
    eng::Asset<eng::SoundClip> clip;
    float volume = 0.75f;        // 0..1
    float volumeVariance = 0.1f; // relative spread from one play to the next
    float pitch = 1.0f;
    float pitchVariance = 0.1f;
    bool loop = false;
    eng::Asset<eng::MixerGroup> MixerGroup; // kept in the record; routing follows the list
    eng::Ref<eng::SoundSource> source;      // made by the catalogue, one per entry

    static void describe(eng::TypeBuilder<Sound>& t);
};

} // namespace game
