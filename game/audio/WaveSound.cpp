/*
 * Counts WTimer down by the frame's game time; when it runs out, the next gap is drawn and one
 * wave plays.
 */
#include "game/audio/WaveSound.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"

namespace game {

void WaveSound::update()
{
    WTimer -= time().deltaTime();
    if (WTimer <= 0) {
        WTimer = float(random().range(3, 5));
        WaveTime();
    }
}

void WaveSound::WaveTime()
{
    eng::SoundSource* s = WaveSource.get();
    if (!s)
        return;
    // With pitch 1 and variance 0.1 the result lies between 0.95 and 1.05.
    s->setPitch(pitch * (1 + random().range(-pitchVariance / 2, pitchVariance / 2)));
    s->play();
}

} // namespace game
