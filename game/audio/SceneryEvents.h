#pragma once
// Sounds that scenery clips call at their frames: a named effect of the catalogue, the chains going
// down and up, a tree (or a plank) cracking.
#include "engine/core/Describe.h"

#include <string>

namespace game {

class AudioManager;

class FlexSound : public eng::Component {
    EMBER_COMPONENT(FlexSound)
public:
    std::string Sound1;           // the effect to play
    eng::Ref<AudioManager> audio; // empty: the scene's first, looked up before the first frame

    void onStart() override;
    void PlayFlex1();

    static void describe(eng::TypeBuilder<FlexSound>& t)
    {
        t.field("Sound1", &FlexSound::Sound1).field("audio", &FlexSound::audio);
        t.method("PlayFlex1", &FlexSound::PlayFlex1);
    }
};

class ChainsMoveSound : public eng::Component {
    EMBER_COMPONENT(ChainsMoveSound)
public:
    eng::Ref<AudioManager> Sounds;

    void ChainsDown();
    void ChainsUp();

    static void describe(eng::TypeBuilder<ChainsMoveSound>& t)
    {
        t.field("Sounds", &ChainsMoveSound::Sounds);
        t.method("ChainsDown", &ChainsMoveSound::ChainsDown).method("ChainsUp", &ChainsMoveSound::ChainsUp);
    }
};

class EventForTree : public eng::Component {
    EMBER_COMPONENT(EventForTree)
public:
    eng::Ref<AudioManager> Sounds;

    void SoundBreakTheTree();

    static void describe(eng::TypeBuilder<EventForTree>& t)
    {
        t.field("Sounds", &EventForTree::Sounds);
        t.method("SoundBreakTheTree", &EventForTree::SoundBreakTheTree);
    }
};

} // namespace game
