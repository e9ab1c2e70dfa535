/*
 * Keeps one simulated voice per id, the id being an index into a shared vector of slots. The
 * setters, play() and stop() change that voice's state, advance() moves it on in time, and
 * isPlaying() reads the result. An id must come from createVoice(), since it is used directly as
 * the index.
 */
#pragma once
// The silent output: no device, nothing heard; voices keep their playing state in time.
#include "engine/audio/detail/AudioBackend.h"
#include "engine/audio/detail/SimulatedVoice.h"

#include <vector>

namespace eng::detail {

class NullAudioBackend : public AudioBackend {
public:
    int createVoice() override;
    void releaseVoice(int voice) override;
    void setClip(int voice, const std::shared_ptr<const SoundClip>& clip) override
    {
        voices_[size_t(voice)].sim.setClip(clip);
    }
    // Dropped, as gain affects neither the playing state nor its timing.
    void setGain(int, float) override {}
    void setPitch(int voice, float pitch) override { voices_[size_t(voice)].sim.pitch = pitch; }
    void setLoop(int voice, bool loop) override { voices_[size_t(voice)].sim.loop = loop; }
    void play(int voice) override { voices_[size_t(voice)].sim.play(); }
    void stop(int voice) override { voices_[size_t(voice)].sim.playing = false; }
    bool isPlaying(int voice) const override { return voices_[size_t(voice)].sim.playing; }
    void advance(double realSeconds) override;
    bool isSilent() const override { return true; }

private:
    struct Slot {
        bool used = false;
        SimulatedVoice sim;
    };
    std::vector<Slot> voices_;
};

} // namespace eng::detail
