#pragma once
// The shared body of the game's and the menu's named sound catalogues: effects and music by name,
// one sound source per entry, made once when the catalogue is created.
#include "engine/core/Describe.h"
#include "game/audio/Sound.h"

#include <string_view>
#include <vector>

namespace game {

class SoundCatalogue : public eng::Component {
public:
    eng::Asset<eng::MixerGroup> SoundMixerGroup;
    eng::Asset<eng::MixerGroup> MusicMixerGroup;
    std::vector<Sound> sounds;
    std::vector<Sound> musics;

    void onCreate() override;

    void Play(std::string sound);
    void Stop(std::string sound);
    void PlayMusic(std::string music);
    void StopMusic(std::string music);

    // The music of that name is sounding (false for names not in the catalogue, without a warning).
    bool IsMusicPlaying(std::string_view music);

    // The first entry of `list` named exactly `name`, or null.
    static Sound* find(std::vector<Sound>& list, std::string_view name);

    template <class T> static void describeCatalogue(eng::TypeBuilder<T>& t)
    {
        t.field("SoundMixerGroup", &T::SoundMixerGroup);
        t.field("MusicMixerGroup", &T::MusicMixerGroup);
        t.field("sounds", &T::sounds);
        t.field("musics", &T::musics);
        t.method("Play", &T::Play);
        t.method("Stop", &T::Stop);
        t.method("PlayMusic", &T::PlayMusic);
        t.method("StopMusic", &T::StopMusic);
    }

protected:
    // The menu catalogue also switches off each source's start-when-enabled option.
    virtual bool clearPlayOnEnable() const { return false; }

private:
    void makeSources(std::vector<Sound>& list, const eng::Asset<eng::MixerGroup>& group);
    // The entry named `name`, or null with the warning "<kind>: <name> not found!".
    static Sound* entry(std::vector<Sound>& list, std::string_view name, const char* kind);
    void start(Sound& s);
    static void stop(Sound& s);
};

// The game scene's catalogue.
class AudioManager : public SoundCatalogue {
    EMBER_COMPONENT(AudioManager)
public:
    static void describe(eng::TypeBuilder<AudioManager>& t) { describeCatalogue(t); }
};

// The main menu's catalogue.
class MainMenuSounds : public SoundCatalogue {
    EMBER_COMPONENT(MainMenuSounds)
public:
    static void describe(eng::TypeBuilder<MainMenuSounds>& t) { describeCatalogue(t); }

protected:
    bool clearPlayOnEnable() const override { return true; }
};

} // namespace game
