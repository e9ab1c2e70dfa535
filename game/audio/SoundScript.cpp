/*
 * Keeps the stored choice, the mixer level and, for music, the isMusic flag in step. onStart reads
 * the store and passes the choice on to the toggles and the mixer; the toggle handlers set the
 * mixer and write the store. Switching music on settles the track first and raises the level
 * afterwards.
 */
#include "game/audio/SoundScript.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Decibels.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/ui/Toggle.h"
#include "game/audio/SoundCatalogue.h"
#include "game/world/LevelManager.h"
#include "game/world/ProgressKeys.h"

namespace game {

bool SoundScript::isMusic = false;

namespace {
// A static member outlives the scene, so its reset to false is registered with the engine's static
// state.
const bool kFlagsRegistered = eng::StaticState::add([] { SoundScript::isMusic = false; });
constexpr float kOn = 0.0f;
constexpr float kOff = eng::kSilentDecibels;
} // namespace

void SoundScript::describe(eng::TypeBuilder<SoundScript>& t)
{
    t.field("Smixer", &SoundScript::Smixer);
    t.field("Mmixer", &SoundScript::Mmixer);
    t.field("manager", &SoundScript::manager);
    t.field("soundToggle", &SoundScript::soundToggle);
    t.field("musicToggle", &SoundScript::musicToggle);
    t.method("TurnOffSound", &SoundScript::TurnOffSound);
    t.method("TurnOffMusic", &SoundScript::TurnOffMusic);
}

void SoundScript::setLevel(const char* parameter, float decibels)
{
    if (eng::AudioSystem* audio = scene().system<eng::AudioSystem>())
        audio->setFloat(parameter, decibels);
}

void SoundScript::onStart()
{
    (void)kFlagsRegistered;
    // Only a stored 1 means off; any other value leaves the effects on.
    const bool soundOff = get(prefs(), keys::OffSound) == 1;
    if (eng::Toggle* t = soundToggle.get())
        t->setIsOn(soundOff);
    setLevel("SoundVolume", soundOff ? kOff : kOn);

    const bool musicOff = get(prefs(), keys::OffMusic) == 1;
    if (eng::Toggle* t = musicToggle.get())
        t->setIsOn(musicOff);
    setLevel("MusicVolume", musicOff ? kOff : kOn);
    isMusic = !musicOff;
}

void SoundScript::TurnOffSound(bool ToggleValue)
{
    setLevel("SoundVolume", ToggleValue ? kOff : kOn);
    set(prefs(), keys::OffSound, ToggleValue ? 1 : 0);
}

void SoundScript::TurnOffMusic(bool ToggleValue)
{
    if (ToggleValue) {
        isMusic = false;
        setLevel("MusicVolume", kOff);
        set(prefs(), keys::OffMusic, 1);
        return;
    }
    isMusic = true;
    if (LevelManager* m = manager.get()) {
        m->CheckMusic();
        // A switch made while music was off stopped the old track without starting one; when the
        // hero is back in that track's zone, CheckMusic has nothing to switch and the zone would
        // stay silent.
        AudioManager* musics = m->Musics.get();
        // The last test spares a track that went on running while silenced from a second play
        // call.
        if (m->CurrentMusic == m->NextMusic && musics && !musics->IsMusicPlaying(m->CurrentMusic))
            musics->PlayMusic(m->CurrentMusic);
    }
    // Raised only after the track is settled, so the change of track happens while the group is
    // still silent.
    setLevel("MusicVolume", kOn);
    set(prefs(), keys::OffMusic, 0);
}

} // namespace game
