/*
 * Wraps single calls on animators, the sound catalogue, objects, colliders and particle systems,
 * so that the boss's routines can issue them in a row without guards. Each call resolves its
 * reference afresh, which matters after a wait, when a target may be gone.
 */
#pragma once
// Small steps the boss's components share: each does nothing when the scene left its target unset.
#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "game/audio/SoundCatalogue.h"

namespace game {

inline void fire(const eng::Ref<eng::Animator>& anim, const char* trigger)
{
    if (eng::Animator* a = anim.get())
        a->setTrigger(trigger);
}

inline void setBool(const eng::Ref<eng::Animator>& anim, const char* name, bool value)
{
    if (eng::Animator* a = anim.get())
        a->setBool(name, value);
}

// Searches the effects, not the music; a track has to go through the catalogue's PlayMusic and
// StopMusic.
inline void play(const eng::Ref<AudioManager>& sounds, const char* name)
{
    if (AudioManager* s = sounds.get())
        s->Play(name);
}

inline void stop(const eng::Ref<AudioManager>& sounds, const char* name)
{
    if (AudioManager* s = sounds.get())
        s->Stop(name);
}

inline void setActive(const eng::Ref<eng::Object>& o, bool on)
{
    if (eng::Object* obj = o.get())
        obj->setActive(on);
}

// Accepts a reference to any component type that has setEnabled, such as the boss's capsule
// collider.
template <class C> void switchOn(const eng::Ref<C>& collider, bool on)
{
    if (C* c = collider.get())
        c->setEnabled(on);
}

inline void playParticles(const eng::Ref<eng::ParticleSystem>& p)
{
    if (eng::ParticleSystem* s = p.get())
        s->play();
}

inline void stopParticles(const eng::Ref<eng::ParticleSystem>& p)
{
    if (eng::ParticleSystem* s = p.get())
        s->stop();
}

} // namespace game
