#pragma once
// Starts the first music track and keeps a quiet zone: while the hero ("Player") is inside this
// object's trigger zone the music group fades out over 3 s, and it fades back when the hero leaves
// (whatever the music switch says).
#include "engine/audio/Mixer.h"
#include "engine/core/Describe.h"

namespace game {

class AudioManager;

class PlayMusic : public eng::Component {
    EMBER_COMPONENT(PlayMusic)
public:
    eng::Asset<eng::Mixer> audioMixer; // the mixer of "MusicVolume" (the scene runs one mixer)
    eng::Ref<AudioManager> Musics;

    void onStart() override;
    void onTriggerEnter(const eng::Contact& c) override;
    void onTriggerExit(const eng::Contact& c) override;

    static void describe(eng::TypeBuilder<PlayMusic>& t)
    {
        t.field("audioMixer", &PlayMusic::audioMixer);
        t.field("Musics", &PlayMusic::Musics);
    }
};

} // namespace game
