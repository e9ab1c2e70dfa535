#pragma once
// The scene's sound: the running mixer (exposed parameters in decibels) and the voices that
// SoundSource components play through. Reached with scene.system<AudioSystem>().
//
// Output: the system's sound device; silence (no device, --mute, headless); or a loopback device
// whose mix is rendered offline as the frames go by (--audio-out, tests). Sound moves on with each
// frame's real time, so a time scale of 0 does not pause it; rendered output has exactly
// frames × frame time of samples. Per frame (endOfFrame): changed mixer gains reach the voices, then
// the output advances. Nothing is allocated per frame or per play.
#include "engine/audio/MixerState.h"
#include "engine/core/SceneSystem.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class Time;
class SoundClip;
struct MixerGroup;
namespace detail {
class AudioBackend;
class OpenAlBackend;
class WavWriter;
} // namespace detail

struct AudioOptions {
    enum class Output { Silent, Device, Loopback };
    Output output = Output::Silent;
    std::string deviceName; // Device: empty = the system's default device
    std::string recordFile; // Loopback: the mix is written here (mono 16-bit WAV); may be empty
    int sampleRate = 44100; // Loopback
};

class AudioSystem : public SceneSystem {
public:
    // Receives each rendered piece of a loopback mix, mono float (tests and tools).
    using Tap = std::function<void(const float* samples, int frames)>;

    // Opens the output. A device that cannot be opened gives a silent system and one logged line.
    // Null with a one-line reason only when a loopback mix or its file cannot be made.
    static std::unique_ptr<AudioSystem> create(const Time& time, std::shared_ptr<const Mixer> mixer,
                                               const AudioOptions& options, std::string& error);
    ~AudioSystem() override; // finishes the recorded file

    // Exposed parameters (see MixerState): unknown names log a warning and change nothing.
    bool setFloat(std::string_view name, float decibels);
    bool getFloat(std::string_view name, float& decibels) const;
    MixerState& mixer() { return mixer_; }
    const MixerState& mixer() const { return mixer_; }
    // The running mixer's index of a group handle; null means the root group. A group the running
    // mixer lacks logs a warning and routes to the root.
    int groupIndex(const MixerGroup* group) const;

    // True when nothing is heard or written.
    bool isSilent() const;
    // The loopback mix's sample rate (0 for other outputs) and samples rendered so far.
    int sampleRate() const;
    int64_t renderedFrames() const;
    void setTap(Tap tap) { tap_ = std::move(tap); }

    // Voices, for SoundSource: made when a source is created, released with it. Ids stay valid
    // until released; -1 is "no voice" and is ignored by every call.
    int createVoice();
    void releaseVoice(int voice);
    void setClip(int voice, const std::shared_ptr<const SoundClip>& clip);
    void setVolume(int voice, float volume); // 0..1, before the mixer's gains
    void setGroup(int voice, int group);
    void setPitch(int voice, float pitch);
    void setLoop(int voice, bool loop);
    void play(int voice);
    void stop(int voice);
    bool isPlaying(int voice) const;

    // Moves the output on by `realSeconds` (endOfFrame does this with the frame's real time).
    void advance(double realSeconds);
    void endOfFrame() override;

private:
    struct VoiceMix {
        bool used = false;
        float volume = 1;
        int group = 0;
    };

    AudioSystem(const Time& time, std::shared_ptr<const Mixer> mixer);
    void applyGain(int voice);

    const Time& time_;
    MixerState mixer_;
    std::unique_ptr<detail::AudioBackend> backend_;
    detail::OpenAlBackend* loopback_ = nullptr; // the backend, when it renders offline
    std::unique_ptr<detail::WavWriter> recorder_;
    Tap tap_;
    std::vector<VoiceMix> voices_;
    unsigned appliedRevision_ = 0;
};

} // namespace eng
