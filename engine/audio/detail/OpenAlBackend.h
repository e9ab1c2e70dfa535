#pragma once
// Sound output through OpenAL Soft: the system's device, or a loopback device whose mix is rendered
// offline by advance() (for --audio-out and for tests). One OpenAL source per voice, made with it;
// decoded clips share one OpenAL buffer each; streamed clips queue a few small buffers per voice,
// refilled before each piece is mixed (device: once a frame, holding ~0.7 s ahead at 22 kHz).
// Known limit: on a device, a stall longer than that ahead time makes streamed music skip.
// When the device runs out of sources, further voices are simulated (silent, state kept) and a
// warning is logged once.
#include "engine/audio/detail/AudioBackend.h"
#include "engine/audio/detail/ClipStream.h"
#include "engine/audio/detail/PeakLimiter.h"
#include "engine/audio/detail/SimulatedVoice.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <array>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng::detail {

class OpenAlBackend : public AudioBackend {
public:
    // Receives each rendered piece of a loopback mix: mono float samples in [-1, 1] (louder is possible).
    using BlockSink = std::function<void(const float* samples, int frames)>;

    // The system's sound device (empty name: the default one); null with a one-line reason.
    static std::unique_ptr<OpenAlBackend> openDevice(const std::string& name, std::string& error);
    // An offline device mixing mono float at `sampleRate`; every piece rendered goes to `sink`.
    static std::unique_ptr<OpenAlBackend> openLoopback(int sampleRate, BlockSink sink, std::string& error);
    ~OpenAlBackend() override;

    int createVoice() override;
    void releaseVoice(int voice) override;
    void setClip(int voice, const std::shared_ptr<const SoundClip>& clip) override;
    void setGain(int voice, float gain) override;
    void setPitch(int voice, float pitch) override;
    void setLoop(int voice, bool loop) override;
    void play(int voice) override;
    void stop(int voice) override;
    bool isPlaying(int voice) const override;
    // Device: refills streams. Loopback: renders `realSeconds` of mix (to the sample, over all calls).
    void advance(double realSeconds) override;
    bool isSilent() const override { return false; }

    int sampleRate() const { return sampleRate_; }
    // Samples rendered so far (loopback).
    int64_t renderedFrames() const { return rendered_; }

private:
    static constexpr int kStreamBuffers = 4;
    static constexpr int kStreamFrames = 4096;
    static constexpr int kRenderBlock = 1024;

    struct Voice {
        bool used = false;
        ALuint source = 0; // 0: no source could be made; the voice is simulated
        std::shared_ptr<const SoundClip> clip;
        ALuint buffer = 0; // decoded clips: the shared buffer
        std::unique_ptr<ClipStream> stream;
        std::array<ALuint, kStreamBuffers> streamBuffers{};
        std::vector<int16_t> staging;
        bool loop = false;
        bool streaming = false; // a stream is playing (the source may be starved for a moment)
        bool streamEnded = false;
        SimulatedVoice sim;
    };
    struct CachedBuffer {
        std::shared_ptr<const SoundClip> clip; // keeps the key alive
        ALuint buffer = 0;
    };

    OpenAlBackend() = default;
    bool createContext(const ALCint* attributes, std::string& error);
    void makeCurrent() const;
    void detachClip(Voice& v);
    ALuint bufferFor(const std::shared_ptr<const SoundClip>& clip);
    bool fillStreamBuffer(Voice& v, ALuint buffer);
    void serviceStreams();

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool loopback_ = false;
    LPALCRENDERSAMPLESSOFT renderSamples_ = nullptr;
    int sampleRate_ = 0;
    double renderTarget_ = 0;
    int64_t rendered_ = 0;
    std::vector<float> block_;
    PeakLimiter limiter_{48000};
    BlockSink sink_;
    std::vector<Voice> voices_;
    std::unordered_map<const SoundClip*, CachedBuffer> buffers_;
    bool warnedNoSource_ = false;
};

} // namespace eng::detail
