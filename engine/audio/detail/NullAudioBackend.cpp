/*
 * Hands out slot indexes as voice ids and moves the simulated voices of the used slots on in time.
 */
#include "engine/audio/detail/NullAudioBackend.h"

namespace eng::detail {

int NullAudioBackend::createVoice()
{
    // A released slot is reused with fresh state before the list grows.
    for (size_t i = 0; i < voices_.size(); ++i)
        if (!voices_[i].used) {
            voices_[i] = Slot{true, {}};
            return int(i);
        }
    voices_.push_back(Slot{true, {}});
    return int(voices_.size() - 1);
}

void NullAudioBackend::releaseVoice(int voice)
{
    voices_[size_t(voice)] = Slot{};
}

void NullAudioBackend::advance(double realSeconds)
{
    for (Slot& s : voices_)
        if (s.used)
            s.sim.advance(realSeconds);
}

} // namespace eng::detail
