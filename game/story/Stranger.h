#pragma once
// The stranger stuck in the village: a touch frees him (achievement 3) and from then on he works
// on a pile of planks elsewhere, hammering and taking rests. "StrangerisFree" remembers it.
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Describe.h"

namespace eng {
class Animator;
class Collider;
class SoundClip;
class SoundSource;
} // namespace eng

namespace game {

class ShowAchievement;

class StrangerStuck : public eng::Component {
    EMBER_COMPONENT(StrangerStuck)
public:
    eng::Ref<eng::Animator> anim; // trigger "Hitted"
    eng::Ref<eng::Collider> Strangercollider;
    bool CheckPrefsOnCreate = false; // consult "StrangerisFree" when created
    int StrangerisFree = 0;
    eng::Ref<ShowAchievement> Achievement;

    void onCreate() override;
    void onEnable() override;
    void onTriggerEnter(const eng::Contact& c) override;
    eng::Routine OffStranger();

    static void describe(eng::TypeBuilder<StrangerStuck>& t);

private:
    bool leaving_ = false; // freed in this scene and not gone yet
};

class WorkingStranger : public eng::Component {
    EMBER_COMPONENT(WorkingStranger)
public:
    eng::Ref<eng::Animator> anim;               // triggers "Rest" and "Work"
    eng::Asset<eng::SoundClip> HammerHitClip;   // kept; the source has its own clip
    eng::Ref<eng::SoundSource> HammerHitSource; // one hammer blow
    eng::Ref<eng::Object> WoodenPlanks;         // hidden with him
    bool work = false;                          // working, not resting
    bool CheckPrefs = false;                    // consult "StrangerisFree" when created
    float waitTime = 3;                         // working time left; below 0 during a rest

    void onCreate() override;
    void onStart() override;
    void update() override;
    eng::Routine StartRest();
    // Called by the hammering clip.
    void HammerHit();

    static void describe(eng::TypeBuilder<WorkingStranger>& t);
};

} // namespace game
