/*
 * Builds a sound source for each catalogue entry at creation and afterwards plays or stops entries
 * by name. makeSources stores the source in its entry; the public calls look the entry up and hand
 * it to start or stop, which do nothing while the entry has no source, as before onCreate. Effects
 * and music are separate lists with separate mixer groups, and a name is searched only in the list
 * of the method called.
 */
#include "game/audio/SoundCatalogue.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"

namespace game {

void Sound::describe(eng::TypeBuilder<Sound>& t)
{
    t.field("name", &Sound::name);
    t.field("clip", &Sound::clip);
    t.field("volume", &Sound::volume);
    t.field("volumeVariance", &Sound::volumeVariance);
    t.field("pitch", &Sound::pitch);
    t.field("pitchVariance", &Sound::pitchVariance);
    t.field("loop", &Sound::loop);
    t.field("MixerGroup", &Sound::MixerGroup);
}

void SoundCatalogue::makeSources(std::vector<Sound>& list, const eng::Asset<eng::MixerGroup>& group)
{
    for (Sound& s : list) {
        // Every entry's source must stay silent until asked, so it is made with start-when-enabled off.
        auto source = std::make_unique<eng::SoundSource>();
        source->playOnEnable = false;
        source->setClip(s.clip);
        source->setLoop(s.loop);
        source->setOutput(group);
        // Ownership of the source moves to the object here; the entry keeps just a reference,
        // which the later calls use.
        s.source = static_cast<eng::SoundSource*>(object().addComponent(std::move(source)));
        if (clearPlayOnEnable())
            s.source->playOnEnable = false;
    }
}

void SoundCatalogue::onCreate()
{
    makeSources(sounds, SoundMixerGroup);
    makeSources(musics, MusicMixerGroup);
}

Sound* SoundCatalogue::find(std::vector<Sound>& list, std::string_view name)
{
    // When two entries share a name, the later one cannot be reached by name, although makeSources
    // gives it a source too.
    for (Sound& s : list)
        if (s.name == name)
            return &s;
    return nullptr;
}

void SoundCatalogue::start(Sound& s)
{
    eng::SoundSource* src = s.source.get();
    if (!src)
        return;
    // The variance is a full width, half to each side: volume 0.75 with variance 0.1 is scaled by
    // 0.95 to 1.05, giving about 0.71 to 0.79. Volume and pitch are drawn anew at each play.
    src->setVolume(s.volume * (1 + random().range(-s.volumeVariance / 2, s.volumeVariance / 2)));
    src->setPitch(s.pitch * (1 + random().range(-s.pitchVariance / 2, s.pitchVariance / 2)));
    src->play();
}

void SoundCatalogue::stop(Sound& s)
{
    if (eng::SoundSource* src = s.source.get())
        src->stop();
}

Sound* SoundCatalogue::entry(std::vector<Sound>& list, std::string_view name, const char* kind)
{
    Sound* s = find(list, name);
    if (!s)
        eng::Log::warning(std::string(kind) + ": " + std::string(name) + " not found!");
    return s;
}

void SoundCatalogue::Play(std::string sound)
{
    if (Sound* s = entry(sounds, sound, "Sound"))
        start(*s);
}

void SoundCatalogue::Stop(std::string sound)
{
    if (Sound* s = entry(sounds, sound, "Sound"))
        stop(*s);
}

void SoundCatalogue::PlayMusic(std::string music)
{
    if (Sound* s = entry(musics, music, "Music"))
        start(*s);
}

void SoundCatalogue::StopMusic(std::string music)
{
    if (Sound* s = entry(musics, music, "Music"))
        stop(*s);
}

bool SoundCatalogue::IsMusicPlaying(std::string_view music)
{
    Sound* s = find(musics, music);
    eng::SoundSource* src = s ? s->source.get() : nullptr;
    return src && src->isPlaying();
}

} // namespace game
