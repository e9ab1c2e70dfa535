/*
 * Looks up the sound source once, then plays it at a varied pitch.
 */
#include "game/player/WalkingSound.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Random.h"

namespace game {

void WalkingSound::onCreate()
{
    soundWalk = object().getComponent<eng::SoundSource>();
}

void WalkingSound::Walk()
{
    if (eng::SoundSource* s = soundWalk.get()) {
        // With pitch 1 and variance 0.1, the result lies between 0.95 and 1.05.
        s->setPitch(pitch * (1 + random().range(-pitchVariance / 2, pitchVariance / 2)));
        s->play();
    }
}

} // namespace game
