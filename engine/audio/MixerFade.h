#pragma once
// Fades an exposed mixer parameter linearly in decibels, in game time: when enabled it sets
// `parameter` to `from`, holds it for `delay` seconds, then moves it to `to` over `duration` seconds,
// reaching `to` exactly; then it rests. Enabling it again starts over; disabling it stops the fade
// where it is. An unknown parameter logs one warning when the fade starts and nothing changes.
// For fixtures and tools: { "type": "MixerFade", "parameter": "MusicVolume", "from": 0, "to": -80,
//                           "duration": 2, "delay": 0.5 }
#include "engine/core/Describe.h"

#include <string>

namespace eng {

class AudioSystem;

class MixerFade : public Component {
    EMBER_COMPONENT(MixerFade)
public:
    std::string parameter;
    float from = 0;     // decibels
    float to = -80;     // decibels
    float duration = 1; // seconds of game time
    float delay = 0;    // seconds of game time before the fade moves

    bool isDone() const { return done_; }

    void onEnable() override;
    void update() override;

    static void describe(TypeBuilder<MixerFade>& t);

private:
    AudioSystem* audio_ = nullptr;
    float elapsed_ = 0;
    bool done_ = true;
};

} // namespace eng
