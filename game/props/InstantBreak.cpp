/*
 * Breaks a prop as the hero enters its zone: both handlers go through one helper that fires the
 * clip, plays the sound and schedules the removal, after 3 s for the plank and 1 s for the tube.
 */
#include "game/props/InstantBreak.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/audio/SoundCatalogue.h"

namespace game {
namespace {

// Fires "Break", plays `soundName` and has the prop's object destroyed `after` seconds later.
void breakNow(eng::Component& prop, eng::Animator* anim, AudioManager* sound, const char* soundName,
              float after)
{
    // A missing animator or sound skips only its own effect; the removal is scheduled regardless.
    if (anim)
        anim->setTrigger("Break");
    if (sound)
        sound->Play(soundName);
    prop.scene().destroy(&prop.object(), after);
}

bool isHero(const eng::Contact& c)
{
    return c.otherObject && c.otherObject->compareTag("Player");
}

} // namespace

void BreakWoodPlatform::onStart()
{
    if (!sound)
        sound = scene().findObjectOfType<AudioManager>();
}

void BreakWoodPlatform::onTriggerEnter(const eng::Contact& c)
{
    if (isHero(c))
        breakNow(*this, anim.get(), sound.get(), "BrokeTree", 3.0f);
}

void TubeBreakTrigger::onStart()
{
    if (!sound)
        sound = scene().findObjectOfType<AudioManager>();
}

void TubeBreakTrigger::onTriggerEnter(const eng::Contact& c)
{
    if (isHero(c))
        breakNow(*this, anim.get(), sound.get(), "BulletHit", 1.0f);
}

} // namespace game
