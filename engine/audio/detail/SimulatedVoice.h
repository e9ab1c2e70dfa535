#pragma once
// A voice with no sound output: it keeps only the playing state and the position in time, so that
// isPlaying() ends when the clip would have ended.
#include "engine/audio/SoundClip.h"

#include <memory>

namespace eng::detail {

struct SimulatedVoice {
    double length = 0;   // seconds of the clip at pitch 1
    double position = 0; // seconds into the clip
    float pitch = 1;
    bool loop = false;
    bool playing = false;

    void setClip(const std::shared_ptr<const SoundClip>& clip)
    {
        playing = false;
        length = clip ? clip->seconds() : 0;
    }
    void play()
    {
        position = 0;
        playing = length > 0;
    }
    void advance(double realSeconds)
    {
        if (!playing)
            return;
        position += realSeconds * pitch;
        if (position >= length) {
            if (loop)
                position -= length * double(int64_t(position / length));
            else
                playing = false;
        }
    }
};

} // namespace eng::detail
