/*
 * Answers the crosshair's calls by playing and stopping named sounds of the catalogue, which is
 * looked up once, at creation, if the scene gave none; without one the sounds are skipped.
 * WaitingToShoot starts a sound that ShootSound or disabling the component stops.
 */
#include "game/enemies/CrossHairSounds.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "game/audio/SoundCatalogue.h"

namespace game {

void CrossHairSounds::describe(eng::TypeBuilder<CrossHairSounds>& t)
{
    t.field("audio", &CrossHairSounds::audio).field("CamAnim", &CrossHairSounds::CamAnim);
    t.method("WaitingToShoot", &CrossHairSounds::WaitingToShoot)
        .method("ShootSound", &CrossHairSounds::ShootSound)
        .method("IdleSound", &CrossHairSounds::IdleSound);
}

void CrossHairSounds::onCreate()
{
    if (!audio)
        audio = scene().findObjectOfType<AudioManager>();
}

void CrossHairSounds::onDisable()
{
    if (AudioManager* a = audio.get())
        a->Stop("CrossHairWaiting");
}

void CrossHairSounds::play(const char* sound)
{
    if (AudioManager* a = audio.get())
        a->Play(sound);
}

void CrossHairSounds::WaitingToShoot()
{
    play("CrossHairWaiting");
}

void CrossHairSounds::ShootSound()
{
    if (eng::Animator* cam = CamAnim.get())
        cam->setTrigger("smallShake");
    play("CrossHairShoot");
    // The stop goes by name, so it must match the name WaitingToShoot plays; IdleSound leaves that
    // sound alone.
    if (AudioManager* a = audio.get())
        a->Stop("CrossHairWaiting");
}

void CrossHairSounds::IdleSound()
{
    play("CrossHairIdle");
}

} // namespace game
