#pragma once
// Smooth fades of an exposed mixer parameter ("SoundVolume", "MusicVolume") of the scene's running
// mixer. A fade is a routine that the caller starts on one of its own components, so it ends with
// that component's object:
//   startRoutine(FadeMixerGroup::StartFade(scene(), "MusicVolume", 1, -20));
#include "engine/core/Routine.h"

#include <string>

namespace eng {
class Scene;
}

namespace game {

class FadeMixerGroup {
public:
    // Moves `exposedParam` from its current level to `targetVolume` over `duration` seconds of game
    // time. The blend is linear in gain: the current level in dB becomes a gain, `targetVolume` is a
    // gain clamped to 0.0001..1 (callers pass 20 for full level and -20 for silence), and each frame
    // sets the parameter to 20·log10 of the blended gain, reaching 0 dB or -80 dB exactly at the end.
    // The first step is taken at once; a paused game holds the fade. While an advert shows, or while
    // the player's switch of the group is off ("OffMusic", "OffSound"), the fade runs on without
    // writing the level, so it never un-mutes either. A duration of 0 or less changes
    // nothing; so does a scene without sound or a parameter the mixer lacks (the mixer logs that).
    // `scene` must outlive the routine (it does: routines end with their component).
    static eng::Routine StartFade(eng::Scene& scene, std::string exposedParam, float duration,
                                  float targetVolume);
};

} // namespace game
