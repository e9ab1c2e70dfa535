#pragma once
// The game scene's two switches: all effects off and all music off. The choice lives in the
// progress store ("OffSound", "OffMusic": 1 off) and reaches the mixer as "SoundVolume" and
// "MusicVolume" (0 dB on, -80 dB off). The toggles' value-changed events call TurnOffSound and
// TurnOffMusic (ticked = off).
#include "engine/audio/Mixer.h"
#include "engine/core/Describe.h"

namespace eng {
class Toggle;
}

namespace game {

class LevelManager;

class SoundScript : public eng::Component {
    EMBER_COMPONENT(SoundScript)
public:
    eng::Asset<eng::Mixer> Smixer; // the mixer of "SoundVolume" (the scene runs one mixer)
    eng::Asset<eng::Mixer> Mmixer; // the mixer of "MusicVolume"
    // Music is switched on. One value per program run: a reload of the scene keeps it.
    static bool isMusic;
    eng::Ref<game::LevelManager> manager;
    eng::Ref<eng::Toggle> soundToggle;
    eng::Ref<eng::Toggle> musicToggle;

    // Shows the stored switches on the toggles and sets the mixer from them.
    void onStart() override;

    // true: effects off (-80 dB, "OffSound" 1); false: on (0 dB, 0).
    void TurnOffSound(bool ToggleValue);
    // true: music off (silenced, not stopped); false: on, and the zone's track catches up.
    void TurnOffMusic(bool ToggleValue);

    static void describe(eng::TypeBuilder<SoundScript>& t);

private:
    void setLevel(const char* parameter, float decibels);
};

} // namespace game
