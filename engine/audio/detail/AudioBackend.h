#pragma once
// What the audio system needs from a sound output: voices (one per source, made once and reused for
// every play) that play a clip with a gain, a pitch and a loop flag, and time that moves them on.
// Voice ids are small integers handed out by createVoice and valid until releaseVoice.
#include <memory>

namespace eng {
class SoundClip;
}

namespace eng::detail {

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // A new voice, silent; -1 when none can be made.
    virtual int createVoice() = 0;
    virtual void releaseVoice(int voice) = 0;
    // Stops the voice and gives it a clip (null: none). Called at load time, not per play.
    virtual void setClip(int voice, const std::shared_ptr<const SoundClip>& clip) = 0;
    virtual void setGain(int voice, float gain) = 0;   // linear, heard gain (volume × mixer groups)
    virtual void setPitch(int voice, float pitch) = 0; // playback speed, 1 = unchanged
    virtual void setLoop(int voice, bool loop) = 0;
    // From the clip's first sample, also when it is already playing.
    virtual void play(int voice) = 0;
    virtual void stop(int voice) = 0;
    virtual bool isPlaying(int voice) const = 0;

    // Once per frame with the frame's real time: plays (or renders) that much sound.
    virtual void advance(double realSeconds) = 0;
    // True when nothing is heard or written (no device, muted).
    virtual bool isSilent() const = 0;
};

} // namespace eng::detail
