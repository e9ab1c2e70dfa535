/*
 * Carries settings between the store, the controls and the systems that use them. At the start the
 * bindings go to the input and the volumes to the mixer, then Refresh sets the controls. A change
 * on a control runs the other way: its Set operation stores the value first and then passes it to
 * the mixer, the platform or an object in the scene. The start itself applies no toggle; it only
 * shows their state.
 */
#include "game/settings/PlayerSettings.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/SettingsStore.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/menu/TVShader.h"
#include "game/run/ChargePips.h"
#include "game/run/GhostRunner.h"
#include "game/settings/Settings.h"

#include <algorithm>
#include <cmath>

namespace game {

namespace {
constexpr float kSilence = -80.0f;
}

void PlayerSettings::describe(eng::TypeBuilder<PlayerSettings>& t)
{
    t.field("masterSlider", &PlayerSettings::masterSlider);
    t.field("effectsSlider", &PlayerSettings::effectsSlider);
    t.field("musicSlider", &PlayerSettings::musicSlider);
    t.field("fullscreenToggle", &PlayerSettings::fullscreenToggle);
    t.field("screenEffectToggle", &PlayerSettings::screenEffectToggle);
    t.field("ghostRunToggle", &PlayerSettings::ghostRunToggle);
    t.field("chargePipsToggle", &PlayerSettings::chargePipsToggle);
    t.method("SetMasterVolume", &PlayerSettings::SetMasterVolume);
    t.method("SetEffectsVolume", &PlayerSettings::SetEffectsVolume);
    t.method("SetMusicVolume", &PlayerSettings::SetMusicVolume);
    t.method("SetFullscreen", &PlayerSettings::SetFullscreen);
    t.method("SetScreenEffect", &PlayerSettings::SetScreenEffect);
    t.method("SetGhostRun", &PlayerSettings::SetGhostRun);
    t.method("SetChargePips", &PlayerSettings::SetChargePips);
    t.method("Refresh", &PlayerSettings::Refresh);
}

// 40 * log10(level) is the squared gain in decibels: 1 gives 0 dB, 0.5 about -12 dB and 0.1 gives
// -40 dB. A level of 0.001 would give -120 dB and is held at -80.
float PlayerSettings::levelToDecibels(float level)
{
    // The negated comparison also catches NaN, and keeps 0 and negative numbers away from log10.
    if (!(level > 0))
        return kSilence;
    return std::max(kSilence, 40.0f * std::log10(std::min(level, 1.0f)));
}

// Works in three passes: defaults for all keys, then the slots that have a setting name emptied,
// then those slots filled. Keys without a setting name are left out of the last two passes and
// start from their defaults.
void PlayerSettings::applyKeyBindings(const eng::SettingsStore* store, eng::Input& input)
{
    input.resetKeyBindings();
    // Clear first, then bind: a key moved from one action to another in the file lands where the file
    // says, whatever the defaults held.
    for (int k = 0; k < int(eng::Input::Key::Count); ++k)
        for (int slot = 0; slot < eng::Input::kBindingsPerKey; ++slot)
            if (Settings::keyName(k, slot))
                input.setKeyBinding(eng::Input::Key(k), slot, 0);
    for (int k = 0; k < int(eng::Input::Key::Count); ++k)
        for (int slot = 0; slot < eng::Input::kBindingsPerKey; ++slot)
            if (const char* name = Settings::keyName(k, slot)) {
                // The lookup answers with the default when the store is null or lacks the entry,
                // so a slot emptied above gets its default key back.
                const int code = Settings::whole(store, name);
                // A stored 0 means no key: the slot stays empty as the pass above left it.
                if (code != 0)
                    input.setKeyBinding(eng::Input::Key(k), slot, code);
            }
}

// Does nothing where the scene has no audio system or the mixer lacks the parameter. The level
// comes from the settings, not from the caller, so the start and a slider change take the same
// path.
void PlayerSettings::applyLevel(const char* parameter, std::string_view setting)
{
    eng::AudioSystem* audio = scene().system<eng::AudioSystem>();
    if (audio && audio->mixer().hasParameter(parameter))
        audio->setFloat(parameter, levelToDecibels(Settings::number(*this, setting)));
}

void PlayerSettings::onStart()
{
    applyKeyBindings(Settings::store(scene()), input());
    applyLevel("MasterLevel", "Volume.Master");
    applyLevel("EffectsLevel", "Volume.Effects");
    applyLevel("MusicLevel", "Volume.Music");
    Refresh();
}

// The setters without notification keep this from firing the controls' events, which would call
// the Set operations and store the values again. Each control is optional, so a panel may carry
// only some of them.
void PlayerSettings::Refresh()
{
    auto show = [&](eng::Slider* s, std::string_view name) {
        if (s)
            s->setValueWithoutNotify(Settings::number(*this, name));
    };
    auto tick = [&](eng::Toggle* t, std::string_view name) {
        if (t)
            t->setIsOnWithoutNotify(Settings::isOn(*this, name));
    };
    show(masterSlider.get(), "Volume.Master");
    show(effectsSlider.get(), "Volume.Effects");
    show(musicSlider.get(), "Volume.Music");
    tick(fullscreenToggle.get(), "Fullscreen");
    tick(screenEffectToggle.get(), "ScreenEffect");
    tick(ghostRunToggle.get(), "GhostRun");
    tick(chargePipsToggle.get(), "ChargePips");
}

// The order matters, since applyLevel reads the setting back: a level of 1.4 is stored as 1 and
// reaches the mixer as 0 dB.
void PlayerSettings::setLevel(const char* parameter, std::string_view setting, float level)
{
    Settings::set(scene(), setting, level);
    applyLevel(parameter, setting);
}

void PlayerSettings::setToggle(std::string_view setting, bool on)
{
    Settings::set(scene(), setting, on ? 1.0f : 0.0f);
}

void PlayerSettings::SetMasterVolume(float level)
{
    setLevel("MasterLevel", "Volume.Master", level);
}

void PlayerSettings::SetEffectsVolume(float level)
{
    setLevel("EffectsLevel", "Volume.Effects", level);
}

void PlayerSettings::SetMusicVolume(float level)
{
    setLevel("MusicLevel", "Volume.Music", level);
}

void PlayerSettings::SetFullscreen(bool on)
{
    setToggle("Fullscreen", on);
    // The setting is stored even where there is no platform service to switch the window.
    if (eng::Platform* p = scene().service<eng::Platform>())
        p->setFullscreen(on);
}

// The three switches below also take effect at once on what the scene shows.
void PlayerSettings::SetScreenEffect(bool on)
{
    setToggle("ScreenEffect", on);
    if (TVShader* effect = scene().findObjectOfType<TVShader>())
        effect->SetEffectOn(on);
}

// Sets the ghost's own switch beside the stored one, so that the change shows without a reload; in
// a scene without a ghost only the setting changes.
void PlayerSettings::SetGhostRun(bool on)
{
    setToggle("GhostRun", on);
    if (GhostRunner* ghost = scene().findObjectOfType<GhostRunner>())
        ghost->GhostRun = on;
}

// Works as the ghost's switch does: the setting is written first, then the flag of the pips object
// if the scene has one.
void PlayerSettings::SetChargePips(bool on)
{
    setToggle("ChargePips", on);
    if (ChargePips* pips = scene().findObjectOfType<ChargePips>())
        pips->ShowPips = on;
}

} // namespace game
