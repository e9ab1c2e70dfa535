#pragma once
// Puts the player's settings to work in a scene and lets its controls change them: before the first
// frame the key bindings go to the input and the three volume levels to the mixer ("MasterLevel",
// "EffectsLevel", "MusicLevel"; the sound and music switches keep their own parameters), and the
// controls show the stored values. The controls' events call the Set... operations, which apply the
// change at once and store it.
#include "engine/core/Describe.h"

#include <string_view>

namespace eng {
class Input;
class Slider;
class Toggle;
class SettingsStore;
} // namespace eng

namespace game {

class PlayerSettings : public eng::Component {
    EMBER_COMPONENT(PlayerSettings)
public:
    eng::Ref<eng::Slider> masterSlider;
    eng::Ref<eng::Slider> effectsSlider;
    eng::Ref<eng::Slider> musicSlider;
    eng::Ref<eng::Toggle> fullscreenToggle;
    eng::Ref<eng::Toggle> screenEffectToggle;
    eng::Ref<eng::Toggle> ghostRunToggle;
    eng::Ref<eng::Toggle> chargePipsToggle;

    void onStart() override;

    void SetMasterVolume(float level);
    void SetEffectsVolume(float level);
    void SetMusicVolume(float level);
    void SetFullscreen(bool on);
    void SetScreenEffect(bool on);
    void SetGhostRun(bool on);
    void SetChargePips(bool on);
    // Shows the stored values on the controls again (after a panel opens).
    void Refresh();

    // The bindings of the settings store (defaults where it holds none) into the input.
    static void applyKeyBindings(const eng::SettingsStore* store, eng::Input& input);
    // A volume level 0..1 as a mixer level: the gain is the level squared, so the slider's middle
    // sounds like half; 0 is silence (-80 dB).
    static float levelToDecibels(float level);

    static void describe(eng::TypeBuilder<PlayerSettings>& t);

private:
    void applyLevel(const char* parameter, std::string_view setting);
    void setLevel(const char* parameter, std::string_view setting, float level);
    void setToggle(std::string_view setting, bool on);
};

} // namespace game
