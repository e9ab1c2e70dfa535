#include "engine/audio/AudioSystem.h"

#include "engine/audio/MixerGroup.h"
#include "engine/audio/detail/NullAudioBackend.h"
#include "engine/audio/detail/OpenAlBackend.h"
#include "engine/audio/detail/WavWriter.h"
#include "engine/core/Log.h"
#include "engine/core/Time.h"

namespace eng {

AudioSystem::AudioSystem(const Time& time, std::shared_ptr<const Mixer> mixer)
    : time_(time), mixer_(std::move(mixer))
{
    // Starts level with the mixer, so the first advance reapplies gains only if something changed
    // in between.
    appliedRevision_ = mixer_.revision();
}

AudioSystem::~AudioSystem()
{
    // This pointer aliases the object backend_ owns, so it is cleared first. The backend goes
    // before the recorder is closed, because its callback writes into the recorder.
    loopback_ = nullptr;
    backend_.reset();
    if (recorder_)
        recorder_->close();
}

std::unique_ptr<AudioSystem> AudioSystem::create(const Time& time, std::shared_ptr<const Mixer> mixer,
                                                 const AudioOptions& options, std::string& error)
{
    std::unique_ptr<AudioSystem> sys(new AudioSystem(time, std::move(mixer)));
    switch (options.output) {
    case AudioOptions::Output::Silent:
        break;
    case AudioOptions::Output::Device: {
        std::string why;
        sys->backend_ = detail::OpenAlBackend::openDevice(options.deviceName, why);
        if (!sys->backend_)
            Log::warning("Audio: " + why + "; the game runs silent");
        break;
    }
    case AudioOptions::Output::Loopback: {
        // The callback keeps this raw pointer. It stays valid when the unique_ptr is moved, as the
        // object itself doesn't move, and the destructor drops the backend before the members the
        // callback uses.
        AudioSystem* self = sys.get();
        auto backend = detail::OpenAlBackend::openLoopback(
            options.sampleRate,
            [self](const float* samples, int frames) {
                if (self->recorder_)
                    self->recorder_->write(samples, frames);
                if (self->tap_)
                    self->tap_(samples, frames);
            },
            error);
        if (!backend) {
            error = "cannot render the mix: " + error;
            return nullptr;
        }
        if (!options.recordFile.empty()) {
            sys->recorder_ = std::make_unique<detail::WavWriter>();
            // Opened with the rate the backend reports, which need not be the one requested.
            if (!sys->recorder_->open(options.recordFile, backend->sampleRate(), error))
                return nullptr;
        }
        sys->loopback_ = backend.get();
        sys->backend_ = std::move(backend);
        break;
    }
    }
    if (!sys->backend_)
        sys->backend_ = std::make_unique<detail::NullAudioBackend>();
    return sys;
}

bool AudioSystem::setFloat(std::string_view name, float decibels)
{
    return mixer_.setFloat(name, decibels);
}

bool AudioSystem::getFloat(std::string_view name, float& decibels) const
{
    return mixer_.getFloat(name, decibels);
}

int AudioSystem::groupIndex(const MixerGroup* group) const
{
    // No group and an unknown group both give index 0, the mixer's first group; only the unknown
    // one logs a warning.
    if (!group)
        return 0;
    const int g = mixer_.mixer().findGroup(group->name);
    if (g < 0) {
        Log::warning("Audio: the running mixer has no group \"" + group->name +
                     "\"; the source plays through \"" + mixer_.mixer().groups()[0].name + "\"");
        return 0;
    }
    return g;
}

bool AudioSystem::isSilent() const
{
    return backend_->isSilent();
}

int AudioSystem::sampleRate() const
{
    return loopback_ ? loopback_->sampleRate() : 0;
}

int64_t AudioSystem::renderedFrames() const
{
    return loopback_ ? loopback_->renderedFrames() : 0;
}

int AudioSystem::createVoice()
{
    const int v = backend_->createVoice();
    if (v < 0)
        return -1;
    // Backend voice numbers index the table directly, so it grows to fit: voice 3 with one entry
    // present makes four.
    if (size_t(v) >= voices_.size())
        voices_.resize(size_t(v) + 1);
    voices_[size_t(v)] = VoiceMix{true, 1.0f, 0};
    applyGain(v);
    return v;
}

void AudioSystem::releaseVoice(int voice)
{
    if (voice < 0)
        return;
    backend_->releaseVoice(voice);
    voices_[size_t(voice)] = VoiceMix{};
}

void AudioSystem::setClip(int voice, const std::shared_ptr<const SoundClip>& clip)
{
    if (voice >= 0)
        backend_->setClip(voice, clip);
}

void AudioSystem::setVolume(int voice, float volume)
{
    if (voice < 0)
        return;
    voices_[size_t(voice)].volume = volume;
    applyGain(voice);
}

void AudioSystem::setGroup(int voice, int group)
{
    if (voice < 0)
        return;
    voices_[size_t(voice)].group = group;
    applyGain(voice);
}

void AudioSystem::setPitch(int voice, float pitch)
{
    if (voice >= 0)
        backend_->setPitch(voice, pitch);
}

void AudioSystem::setLoop(int voice, bool loop)
{
    if (voice >= 0)
        backend_->setLoop(voice, loop);
}

void AudioSystem::play(int voice)
{
    if (voice < 0)
        return;
    // Picks up any mixer change made since the last advance, so the sound doesn't start at an old
    // gain.
    applyGain(voice);
    backend_->play(voice);
}

void AudioSystem::stop(int voice)
{
    if (voice >= 0)
        backend_->stop(voice);
}

bool AudioSystem::isPlaying(int voice) const
{
    return voice >= 0 && backend_->isPlaying(voice);
}

void AudioSystem::applyGain(int voice)
{
    const VoiceMix& v = voices_[size_t(voice)];
    // Factors multiply: volume 0.5 in a group with gain 0.5 plays at 0.25.
    backend_->setGain(voice, v.volume * mixer_.groupGain(v.group));
}

void AudioSystem::advance(double realSeconds)
{
    // Gains are refreshed before the backend advances, so the coming stretch of sound already uses
    // them. Comparing revisions skips the loop while the mixer is unchanged.
    if (mixer_.revision() != appliedRevision_) {
        appliedRevision_ = mixer_.revision();
        for (size_t i = 0; i < voices_.size(); ++i)
            if (voices_[i].used)
                applyGain(int(i));
    }
    backend_->advance(realSeconds);
}

void AudioSystem::endOfFrame()
{
    // Unscaled time keeps sound running at normal speed when game time is slowed or paused.
    advance(time_.unscaledDeltaTime());
}

} // namespace eng
