/*
 * Plays voices through OpenAL sources, either on a sound device or into a loopback mix that
 * advance() renders piece by piece. setClip() picks a voice's path: a decoded clip uses a shared
 * buffer and OpenAL loops it, while a streamed clip gets its own small queue, filled by play() and
 * refilled by serviceStreams(). A voice without a source takes a third path, where its
 * SimulatedVoice alone tracks the playing state. advance() must be called regularly, since streams
 * are refilled and simulated voices moved on only there.
 */
#include "engine/audio/detail/OpenAlBackend.h"

#include "engine/audio/SoundClip.h"
#include "engine/core/Log.h"

#include <algorithm>
#include <cmath>

namespace eng::detail {
namespace {

// Enough for every source of a scene; OpenAL Soft honours the request.
constexpr ALCint kMonoSources = 512;
constexpr ALCint kStereoSources = 64;
// Mixer groups may lift a source above full scale (up to +20 dB in each group).
constexpr ALfloat kMaxSourceGain = 16.0f;

ALenum formatOf(const SoundClip& clip)
{
    return clip.channels() == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16;
}

} // namespace

std::unique_ptr<OpenAlBackend> OpenAlBackend::openDevice(const std::string& name, std::string& error)
{
    // The constructor is private, so make_unique cannot be used. Each early return below destroys
    // `b`, and its destructor closes whatever was opened by then.
    std::unique_ptr<OpenAlBackend> b(new OpenAlBackend());
    b->device_ = alcOpenDevice(name.empty() ? nullptr : name.c_str());
    if (!b->device_) {
        error = name.empty() ? "no sound device could be opened"
                             : "the sound device \"" + name + "\" could not be opened";
        return nullptr;
    }
    const ALCint attributes[] = {ALC_MONO_SOURCES, kMonoSources, ALC_STEREO_SOURCES, kStereoSources, 0};
    if (!b->createContext(attributes, error))
        return nullptr;
    // The attributes ask for no particular rate, so the one the device chose is read back.
    ALCint rate = 0;
    alcGetIntegerv(b->device_, ALC_FREQUENCY, 1, &rate);
    b->sampleRate_ = rate;
    return b;
}

std::unique_ptr<OpenAlBackend> OpenAlBackend::openLoopback(int sampleRate, BlockSink sink, std::string& error)
{
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) {
        error = "OpenAL has no loopback device (ALC_SOFT_loopback)";
        return nullptr;
    }
    auto openLoopbackDevice = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(
        alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    auto isFormatSupported = reinterpret_cast<LPALCISRENDERFORMATSUPPORTEDSOFT>(
        alcGetProcAddress(nullptr, "alcIsRenderFormatSupportedSOFT"));
    std::unique_ptr<OpenAlBackend> b(new OpenAlBackend());
    // Kept as a member because advance() calls it for every block; the other two functions are
    // needed only during this setup.
    b->renderSamples_ =
        reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(nullptr, "alcRenderSamplesSOFT"));
    if (!openLoopbackDevice || !isFormatSupported || !b->renderSamples_) {
        error = "OpenAL's loopback functions are missing";
        return nullptr;
    }
    b->device_ = openLoopbackDevice(nullptr);
    if (!b->device_) {
        error = "the OpenAL loopback device could not be opened";
        return nullptr;
    }
    if (!isFormatSupported(b->device_, sampleRate, ALC_MONO_SOFT, ALC_FLOAT_SOFT)) {
        error = "the OpenAL loopback device cannot mix mono float at " + std::to_string(sampleRate) + " Hz";
        return nullptr;
    }
    // OpenAL's own limiter stays off: it also moves levels under full scale. The engine's peak
    // limiter (`limiter_`) only touches peaks above -1 dBFS.
    const ALCint attributes[] = {ALC_FORMAT_CHANNELS_SOFT, ALC_MONO_SOFT, ALC_FORMAT_TYPE_SOFT,
                                 ALC_FLOAT_SOFT,           ALC_FREQUENCY, sampleRate,
                                 ALC_MONO_SOURCES,         kMonoSources,  ALC_STEREO_SOURCES,
                                 kStereoSources,           ALC_HRTF_SOFT, ALC_FALSE,
                                 ALC_OUTPUT_LIMITER_SOFT,  ALC_FALSE,     0};
    b->loopback_ = true;
    b->sampleRate_ = sampleRate;
    // The limiter's release factor is computed from the sample rate, so the default one is
    // replaced to keep its release time right.
    b->limiter_ = PeakLimiter(sampleRate);
    b->sink_ = std::move(sink);
    b->block_.resize(kRenderBlock);
    if (!b->createContext(attributes, error))
        return nullptr;
    return b;
}

bool OpenAlBackend::createContext(const ALCint* attributes, std::string& error)
{
    context_ = alcCreateContext(device_, attributes);
    if (!context_) {
        error = "no OpenAL context could be made on the sound device";
        return false;
    }
    makeCurrent();
    // Distance plays no part in loudness: a source is heard at the gain setGain() gave it.
    alDistanceModel(AL_NONE);
    alListenerf(AL_GAIN, 1.0f);
    return true;
}

// The order matters: voices go first because OpenAL refuses to delete a buffer that a source still
// holds, then the shared buffers, the context and last the device. The null checks let it also
// clean up a backend whose opening failed halfway.
OpenAlBackend::~OpenAlBackend()
{
    if (context_) {
        makeCurrent();
        for (size_t i = 0; i < voices_.size(); ++i)
            if (voices_[i].used)
                releaseVoice(int(i));
        for (auto& [clip, cached] : buffers_)
            alDeleteBuffers(1, &cached.buffer);
        buffers_.clear();
        alcMakeContextCurrent(nullptr);
        alcDestroyContext(context_);
    }
    if (device_)
        alcCloseDevice(device_);
}

void OpenAlBackend::makeCurrent() const
{
    // Several engines (tests) may each hold a context; OpenAL calls go to the current one.
    if (alcGetCurrentContext() != context_)
        alcMakeContextCurrent(context_);
}

int OpenAlBackend::createVoice()
{
    makeCurrent();
    size_t slot = 0;
    while (slot < voices_.size() && voices_[slot].used)
        ++slot;
    if (slot == voices_.size())
        voices_.emplace_back();
    Voice& v = voices_[slot];
    v = Voice{};
    v.used = true;
    // Clears any older error, so that the check below reports only on alGenSources.
    alGetError();
    alGenSources(1, &v.source);
    if (alGetError() != AL_NO_ERROR) {
        v.source = 0;
        if (!warnedNoSource_) {
            warnedNoSource_ = true;
            Log::warning("Audio: the sound device has no more sources; further sources play silently");
        }
        // The caller still gets a valid id. With `source` at 0, the other methods fall back to the
        // simulated voice.
        return int(slot);
    }
    // Pins the source to the listener's own position, so it is neither panned nor attenuated. The
    // maximum gain is raised because OpenAL's default of 1 would cut off boosted sources.
    alSourcei(v.source, AL_SOURCE_RELATIVE, AL_TRUE);
    alSource3f(v.source, AL_POSITION, 0, 0, 0);
    alSourcef(v.source, AL_ROLLOFF_FACTOR, 0);
    alSourcef(v.source, AL_MAX_GAIN, kMaxSourceGain);
    return int(slot);
}

void OpenAlBackend::releaseVoice(int voice)
{
    makeCurrent();
    Voice& v = voices_[size_t(voice)];
    detachClip(v);
    if (v.source)
        alDeleteSources(1, &v.source);
    v = Voice{};
}

// Returns a voice to having no clip, but keeps its loop flag and pitch for the next one. The
// source must let go of its buffers before the stream's own can be deleted. A decoded clip's
// buffer is only forgotten here, as it belongs to the cache and other voices may be using it.
void OpenAlBackend::detachClip(Voice& v)
{
    v.sim.setClip(nullptr);
    v.streaming = false;
    if (v.source) {
        alSourceStop(v.source);
        alSourcei(v.source, AL_BUFFER, 0);
    }
    if (v.stream) {
        alDeleteBuffers(kStreamBuffers, v.streamBuffers.data());
        v.streamBuffers.fill(0);
        v.stream.reset();
    }
    v.buffer = 0;
    v.clip.reset();
}

ALuint OpenAlBackend::bufferFor(const std::shared_ptr<const SoundClip>& clip)
{
    if (auto it = buffers_.find(clip.get()); it != buffers_.end())
        return it->second.buffer;
    ALuint buffer = 0;
    if (clip->frames() > 0) {
        alGetError();
        alGenBuffers(1, &buffer);
        alBufferData(buffer, formatOf(*clip), clip->samples().data(),
                     ALsizei(clip->samples().size() * sizeof(int16_t)), clip->sampleRate());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &buffer);
            buffer = 0;
            Log::error("Audio: a clip could not be handed to the sound device");
        }
    }
    // A failed or empty clip is stored too, with buffer 0, so the upload is not tried again for
    // each voice; play() does nothing with such a buffer. The entry holds the clip, so its address
    // cannot be reused by another clip while it serves as the key.
    buffers_[clip.get()] = CachedBuffer{clip, buffer};
    return buffer;
}

void OpenAlBackend::setClip(int voice, const std::shared_ptr<const SoundClip>& clip)
{
    makeCurrent();
    Voice& v = voices_[size_t(voice)];
    detachClip(v);
    v.clip = clip;
    v.sim.setClip(clip);
    if (!clip || !v.source)
        return;
    if (clip->isStreamed()) {
        std::string error;
        v.stream = clip->openStream(error);
        if (!v.stream) {
            Log::error("Audio: " + error);
            // Without a clip, play() returns at once instead of taking the path for decoded clips.
            v.clip.reset();
            return;
        }
        alGenBuffers(kStreamBuffers, v.streamBuffers.data());
        v.staging.resize(size_t(kStreamFrames * clip->channels()));
        // Looping on the source would repeat the queued buffers and never mark them processed, so
        // none would come back to be refilled. fillStreamBuffer() does the looping instead.
        alSourcei(v.source, AL_LOOPING, AL_FALSE);
        return;
    }
    v.buffer = bufferFor(clip);
    alSourcei(v.source, AL_BUFFER, ALint(v.buffer));
    alSourcei(v.source, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
}

void OpenAlBackend::setGain(int voice, float gain)
{
    const Voice& v = voices_[size_t(voice)];
    if (!v.source)
        return;
    makeCurrent();
    // Two groups at +20 dB each multiply to a gain of 100, which is cut to 16 here.
    alSourcef(v.source, AL_GAIN, std::clamp(gain, 0.0f, kMaxSourceGain));
}

void OpenAlBackend::setPitch(int voice, float pitch)
{
    Voice& v = voices_[size_t(voice)];
    v.sim.pitch = pitch;
    if (!v.source)
        return;
    makeCurrent();
    alSourcef(v.source, AL_PITCH, pitch);
}

void OpenAlBackend::setLoop(int voice, bool loop)
{
    Voice& v = voices_[size_t(voice)];
    // Remembered for every kind of voice: setClip() applies it to a later decoded clip, and
    // fillStreamBuffer() reads it at each refill, so a playing stream follows a change only after
    // what is already queued.
    v.loop = loop;
    v.sim.loop = loop;
    if (!v.source || v.stream)
        return; // a stream loops by rewinding its reader
    makeCurrent();
    alSourcei(v.source, AL_LOOPING, loop ? AL_TRUE : AL_FALSE);
}

void OpenAlBackend::play(int voice)
{
    Voice& v = voices_[size_t(voice)];
    if (!v.source) {
        v.sim.play();
        return;
    }
    if (!v.clip)
        return;
    makeCurrent();
    if (!v.stream) {
        if (!v.buffer)
            return;
        alSourceRewind(v.source);
        alSourcePlay(v.source);
        return;
    }
    // Stopping and then clearing the buffer empties the queue, which frees all stream buffers to
    // be filled again.
    alSourceStop(v.source);
    alSourcei(v.source, AL_BUFFER, 0);
    v.streaming = false;
    v.streamEnded = false;
    if (!v.stream->rewind())
        return;
    int queued = 0;
    // Fills the queue before starting. A clip of 10000 frames that does not loop takes three
    // buffers, of 4096, 4096 and 1808 frames, and the fourth attempt ends the loop.
    for (ALuint buffer : v.streamBuffers) {
        if (!fillStreamBuffer(v, buffer))
            break;
        alSourceQueueBuffers(v.source, 1, &buffer);
        ++queued;
    }
    if (queued == 0)
        return;
    alSourcePlay(v.source);
    v.streaming = true;
}

void OpenAlBackend::stop(int voice)
{
    Voice& v = voices_[size_t(voice)];
    v.sim.playing = false;
    // Makes serviceStreams() skip this voice; otherwise it would take the stopped source with
    // buffers still queued for a starved one and start it again.
    v.streaming = false;
    if (!v.source)
        return;
    makeCurrent();
    alSourceStop(v.source);
}

bool OpenAlBackend::isPlaying(int voice) const
{
    const Voice& v = voices_[size_t(voice)];
    if (!v.source)
        return v.sim.playing;
    // The source's own state would be misleading here, since a starved source counts as stopped
    // although the stream goes on.
    if (v.stream)
        return v.streaming;
    makeCurrent();
    ALint state = AL_STOPPED;
    alGetSourcei(v.source, AL_SOURCE_STATE, &state);
    return state == AL_PLAYING;
}

bool OpenAlBackend::fillStreamBuffer(Voice& v, ALuint buffer)
{
    const int channels = v.clip->channels();
    int frames = 0;
    // Set after a rewind until samples arrive. A second end without any in between means the
    // stream is empty, and the loop stops instead of rewinding forever. A looping clip of 1000
    // frames is read four times in full and then for 96 frames to fill one buffer.
    bool rewound = false;
    while (frames < kStreamFrames) {
        const int got = v.stream->read(v.staging.data() + size_t(frames * channels), kStreamFrames - frames);
        frames += got;
        if (got > 0) {
            rewound = false;
            continue;
        }
        // The end: a looping stream carries on from the start within the same buffer (no gap).
        if (!v.loop || rewound || !v.stream->rewind())
            break;
        rewound = true;
    }
    if (frames == 0)
        return false;
    alBufferData(buffer, formatOf(*v.clip), v.staging.data(),
                 ALsizei(size_t(frames * channels) * sizeof(int16_t)), v.clip->sampleRate());
    return true;
}

void OpenAlBackend::serviceStreams()
{
    for (Voice& v : voices_) {
        if (!v.used || !v.stream || !v.streaming)
            continue;
        ALint processed = 0;
        alGetSourcei(v.source, AL_BUFFERS_PROCESSED, &processed);
        // Each played buffer is taken off the queue, refilled and put back at its end. Once the
        // stream has ended, buffers are only taken off, so the queue runs dry and the voice stops
        // below.
        while (processed-- > 0) {
            ALuint buffer = 0;
            alSourceUnqueueBuffers(v.source, 1, &buffer);
            if (!v.streamEnded && fillStreamBuffer(v, buffer))
                alSourceQueueBuffers(v.source, 1, &buffer);
            else
                v.streamEnded = true;
        }
        ALint state = AL_STOPPED;
        ALint queued = 0;
        alGetSourcei(v.source, AL_SOURCE_STATE, &state);
        alGetSourcei(v.source, AL_BUFFERS_QUEUED, &queued);
        if (state != AL_PLAYING) {
            if (queued > 0)
                alSourcePlay(v.source); // starved for a moment: carry on
            else
                v.streaming = false;
        }
    }
}

void OpenAlBackend::advance(double realSeconds)
{
    makeCurrent();
    for (Voice& v : voices_)
        if (v.used && !v.source)
            v.sim.advance(realSeconds);
    if (!loopback_) {
        serviceStreams();
        return;
    }
    // The total is kept as a fraction and rounded only for comparison, so rounding errors do not
    // add up. At 22050 Hz, two calls of 1/64 s reach 344.53 and 689.06 frames and render 345 and
    // then 344.
    renderTarget_ += realSeconds * sampleRate_;
    const int64_t target = std::llround(renderTarget_);
    while (rendered_ < target) {
        // At 48000 Hz, 0.05 s is 2400 frames, rendered as 1024, 1024 and 352. Streams are serviced
        // before each piece so that a long step does not drain their queues.
        const int n = int(std::min<int64_t>(kRenderBlock, target - rendered_));
        serviceStreams();
        renderSamples_(device_, block_.data(), n);
        limiter_.process(block_.data(), n);
        if (sink_)
            sink_(block_.data(), n);
        rendered_ += n;
    }
    // Lets isPlaying() notice a stream that ended within the last piece.
    serviceStreams();
}

} // namespace eng::detail
