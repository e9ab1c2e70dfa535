/*
 * Moves one exposed parameter along a straight line in decibels. Enabling resets the clock and
 * applies `from`; each update then works out the value from the total elapsed time, until done_
 * ends the work.
 */
#include "engine/audio/MixerFade.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace eng {

void MixerFade::describe(TypeBuilder<MixerFade>& t)
{
    t.field("parameter", &MixerFade::parameter);
    t.field("from", &MixerFade::from);
    t.field("to", &MixerFade::to);
    t.field("duration", &MixerFade::duration);
    t.field("delay", &MixerFade::delay);
    t.readOnly<bool>("isDone", [](const MixerFade& f) { return f.isDone(); });
}

void MixerFade::onEnable()
{
    audio_ = scene().system<AudioSystem>();
    elapsed_ = 0;
    done_ = true;
    // On failure done_ stays true, so update does nothing and the warning is not repeated every
    // frame.
    if (!audio_ || !audio_->setFloat(parameter, from))
        return;
    done_ = false;
    if (delay <= 0 && duration <= 0) {
        audio_->setFloat(parameter, to);
        done_ = true;
    }
}

void MixerFade::update()
{
    if (done_)
        return;
    elapsed_ += time().deltaTime();
    if (elapsed_ < delay)
        return;
    // With from 0, to -80, delay 0.5 and duration 2, an elapsed time of 1.5 gives t = 0.5 and -40
    // dB.
    const float t = duration > 0 ? std::min(1.0f, (elapsed_ - delay) / duration) : 1.0f;
    audio_->setFloat(parameter, t >= 1.0f ? to : from + (to - from) * t);
    done_ = t >= 1.0f;
}

} // namespace eng
