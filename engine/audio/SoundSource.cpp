/*
 * Ties a component's sound settings to one voice of the scene's AudioSystem. Setters store the
 * value first and pass it on only while audio_ is set, so values given before onCreate are kept
 * and sent to the new voice there. After onDestroy the setters still store, while play and stop do
 * nothing.
 */
#include "engine/audio/SoundSource.h"

#include "engine/audio/AudioSystem.h"
#include "engine/core/Scene.h"

#include <algorithm>

namespace eng {

void SoundSource::describe(TypeBuilder<SoundSource>& t)
{
    // These go through the setters so that a value written from data is limited and reaches the
    // voice at once. playOnEnable is a plain field because it is read only when the source is
    // enabled.
    t.property<Asset<SoundClip>>(
        "clip", [](const SoundSource& s) { return s.clip_; },
        [](SoundSource& s, Asset<SoundClip> c) { s.setClip(std::move(c)); });
    t.property<float>(
        "volume", [](const SoundSource& s) { return s.volume_; },
        [](SoundSource& s, float v) { s.setVolume(v); });
    t.property<float>(
        "pitch", [](const SoundSource& s) { return s.pitch_; },
        [](SoundSource& s, float p) { s.setPitch(p); });
    t.property<bool>(
        "loop", [](const SoundSource& s) { return s.loop_; }, [](SoundSource& s, bool l) { s.setLoop(l); });
    t.property<Asset<MixerGroup>>(
        "output", [](const SoundSource& s) { return s.output_; },
        [](SoundSource& s, Asset<MixerGroup> g) { s.setOutput(std::move(g)); });
    t.field("playOnEnable", &SoundSource::playOnEnable);
    t.readOnly<bool>("isPlaying", [](const SoundSource& s) { return s.isPlaying(); });
    t.method("play", &SoundSource::play);
    t.method("stop", &SoundSource::stop);
}

void SoundSource::setClip(Asset<SoundClip> clip)
{
    clip_ = std::move(clip);
    if (audio_)
        audio_->setClip(voice_, clip_.shared());
}

void SoundSource::setVolume(float volume)
{
    // Out-of-range volumes are limited, not refused: 1.5 becomes 1 and -0.2 becomes 0.
    volume_ = std::clamp(volume, 0.0f, 1.0f);
    if (audio_)
        audio_->setVolume(voice_, volume_);
}

void SoundSource::setPitch(float pitch)
{
    // Zero and negative pitches become 0.01; there is no upper limit here.
    pitch_ = std::max(pitch, 0.01f);
    if (audio_)
        audio_->setPitch(voice_, pitch_);
}

void SoundSource::setLoop(bool loop)
{
    loop_ = loop;
    if (audio_)
        audio_->setLoop(voice_, loop_);
}

void SoundSource::setOutput(Asset<MixerGroup> output)
{
    output_ = std::move(output);
    if (audio_)
        audio_->setGroup(voice_, audio_->groupIndex(output_.get()));
}

void SoundSource::play()
{
    // A disabled source cannot start, which matches onDisable stopping the voice.
    if (audio_ && isActiveAndEnabled())
        audio_->play(voice_);
}

void SoundSource::stop()
{
    if (audio_)
        audio_->stop(voice_);
}

bool SoundSource::isPlaying() const
{
    return audio_ && audio_->isPlaying(voice_);
}

void SoundSource::onCreate()
{
    // Without an audio system the source still works as a component, but stays silent and
    // isPlaying is false.
    audio_ = scene().system<AudioSystem>();
    if (!audio_)
        return;
    voice_ = audio_->createVoice();
    audio_->setLoop(voice_, loop_);
    audio_->setPitch(voice_, pitch_);
    audio_->setVolume(voice_, volume_);
    audio_->setGroup(voice_, audio_->groupIndex(output_.get()));
    audio_->setClip(voice_, clip_.shared());
}

void SoundSource::onEnable()
{
    // Needs the voice made in onCreate; before that, play would do nothing.
    if (playOnEnable && clip_)
        play();
}

// The sound is stopped rather than paused, so enabling the source again plays only if playOnEnable
// is set.
void SoundSource::onDisable()
{
    stop();
}

void SoundSource::onDestroy()
{
    if (audio_)
        audio_->releaseVoice(voice_);
    // Cleared so that a later call cannot reach the released voice.
    audio_ = nullptr;
    voice_ = -1;
}

} // namespace eng
