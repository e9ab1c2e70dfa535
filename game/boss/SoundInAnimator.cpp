/*
 * Plays and stops named sounds for the boss's clips; without an AudioManager in the scene, play
 * and stop do nothing. The charge is cut by a timer, while the power-up sound runs until FlyAway
 * stops it.
 */
#include "game/boss/SoundInAnimator.h"

#include "engine/core/Scene.h"
#include "game/audio/SoundCatalogue.h"

namespace game {

void SoundInAnimator::describe(eng::TypeBuilder<SoundInAnimator>& t)
{
    t.method("ChargeSound", &SoundInAnimator::ChargeSound).method("StopCharge", &SoundInAnimator::StopCharge);
    t.method("Laser", &SoundInAnimator::Laser);
    t.method("PowerUp", &SoundInAnimator::PowerUp).method("FlyAway", &SoundInAnimator::FlyAway);
}

void SoundInAnimator::play(const char* name)
{
    if (AudioManager* s = scene().findObjectOfType<AudioManager>())
        s->Play(name);
}

void SoundInAnimator::stop(const char* name)
{
    if (AudioManager* s = scene().findObjectOfType<AudioManager>())
        s->Stop(name);
}

void SoundInAnimator::ChargeSound()
{
    play("CatCharge");
    startRoutine(StopCharge());
}

// Runs on after ChargeSound has returned, so the clip needs no second event to end the sound.
eng::Routine SoundInAnimator::StopCharge()
{
    co_await eng::wait(kChargeLength);
    stop("CatCharge");
}

void SoundInAnimator::Laser()
{
    play("CatLaser");
}

// Both sounds start in the same call; only CatPowerUp is stopped later, by FlyAway.
void SoundInAnimator::PowerUp()
{
    play("CatPrePowerUp");
    play("CatPowerUp");
}

void SoundInAnimator::FlyAway()
{
    stop("CatPowerUp");
    play("CatFlyAway");
}

} // namespace game
