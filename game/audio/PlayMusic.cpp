/*
 * Starts the catalogue's "Level1" track, then answers the hero's crossings of the trigger with
 * fades of "MusicVolume". The track keeps playing under the fades; only the mixer level moves.
 * Each fade runs as a routine on this component.
 */
#include "game/audio/PlayMusic.h"

#include "engine/core/Contact.h"
#include "game/audio/FadeMixerGroup.h"
#include "game/audio/SoundCatalogue.h"

namespace game {

namespace {
constexpr float kFadeSeconds = 3;
constexpr float kUp = 20;    // clamped to full level by the fade
constexpr float kDown = -20; // clamped to silence
} // namespace

void PlayMusic::onStart()
{
    if (AudioManager* m = Musics.get())
        m->PlayMusic("Level1");
}

void PlayMusic::onTriggerEnter(const eng::Contact& c)
{
    if (c.otherTag() == "Player")
        startRoutine(FadeMixerGroup::StartFade(scene(), "MusicVolume", kFadeSeconds, kDown));
}

void PlayMusic::onTriggerExit(const eng::Contact& c)
{
    if (c.otherTag() == "Player")
        startRoutine(FadeMixerGroup::StartFade(scene(), "MusicVolume", kFadeSeconds, kUp));
}

} // namespace game
