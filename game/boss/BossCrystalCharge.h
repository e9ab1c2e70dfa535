#pragma once
// One of the two crystals that guard the boss. While the crystal shields are down (during a rest,
// CatHeroScript::ShieldOff) the hero's touch breaks it and tells the boss, which drops its bubble
// shield for good once both are broken.
#include "engine/core/Describe.h"

namespace eng {
class Animator;
}

namespace game {

class CatHeroScript;

class BossCrystalCharge : public eng::Component {
    EMBER_COMPONENT(BossCrystalCharge)
public:
    eng::Ref<eng::Animator> anim;       // trigger "Destroy"
    int CrystalNumber = 1;              // 1 or 2: which of the boss's crystals
    eng::Ref<eng::Animator> ShieldAnim; // its crystal shield's (trigger "ShieldOff")
    eng::Ref<CatHeroScript> CatHero;

    void onTriggerEnter(const eng::Contact& c) override;
    eng::Routine DestroyCrystal();

    static void describe(eng::TypeBuilder<BossCrystalCharge>& t);
};

} // namespace game
