#pragma once
// Props that break the moment the hero comes into their zone: the wooden plank cracks and falls, the
// tube bursts. Each entry of the hero fires the clip's "Break" and plays the sound again, until the
// prop's object is gone.
#include "engine/anim/Animator.h"
#include "engine/core/Describe.h"
#include "game/audio/SoundCatalogue.h"

namespace game {

class BreakWoodPlatform : public eng::Component {
    EMBER_COMPONENT(BreakWoodPlatform)
public:
    eng::Ref<eng::Animator> anim;
    eng::Ref<AudioManager> sound; // empty: the scene's first

    void onStart() override;
    void onTriggerEnter(const eng::Contact& c) override;

    static void describe(eng::TypeBuilder<BreakWoodPlatform>& t)
    {
        t.field("anim", &BreakWoodPlatform::anim).field("sound", &BreakWoodPlatform::sound);
    }
};

class TubeBreakTrigger : public eng::Component {
    EMBER_COMPONENT(TubeBreakTrigger)
public:
    eng::Ref<AudioManager> sound; // empty: the scene's first
    eng::Ref<eng::Animator> anim;

    void onStart() override;
    void onTriggerEnter(const eng::Contact& c) override;

    static void describe(eng::TypeBuilder<TubeBreakTrigger>& t)
    {
        t.field("sound", &TubeBreakTrigger::sound).field("anim", &TubeBreakTrigger::anim);
    }
};

} // namespace game
