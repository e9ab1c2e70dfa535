/*
 * Answers the paw's clips with dust, a camera trigger and sounds; onStart takes the particle
 * system from the paw's own object, and the dust hooks work on that reference.
 */
#include "game/boss/PawEvents.h"

#include "game/boss/BossHelpers.h"

namespace game {

void PawEvents::describe(eng::TypeBuilder<PawEvents>& t)
{
    t.field("Camera", &PawEvents::Camera).field("Sounds", &PawEvents::Sounds);
    t.method("turnParticle", &PawEvents::turnParticle).method("turnOffParticle", &PawEvents::turnOffParticle);
    t.method("ShakeCamera", &PawEvents::ShakeCamera);
    t.method("AttackSound", &PawEvents::AttackSound).method("AwakeSound", &PawEvents::AwakeSound);
}

void PawEvents::onStart()
{
    particle = object().getComponent<eng::ParticleSystem>();
    // The dust starts out stopped, so it waits for turnParticle.
    stopParticles(particle);
}

void PawEvents::turnParticle()
{
    playParticles(particle);
}

void PawEvents::turnOffParticle()
{
    stopParticles(particle);
}

void PawEvents::ShakeCamera()
{
    fire(Camera, "smallShake");
    play(Sounds, "PawFall");
}

void PawEvents::AttackSound()
{
    play(Sounds, "PawAttack");
}

void PawEvents::AwakeSound()
{
    // Waking also ends dust that is still running, without needing turnOffParticle first.
    stopParticles(particle);
    play(Sounds, "PawAwake");
}

} // namespace game
