#pragma once
// The block of ice that holds a companion, hanging in chains. Standing on it for three seconds snaps
// the chains and it drops straight down; once it meets the fire zone it melts in five seconds and the
// companion is free for good ("RezzettaFree", achievement 5).
#include "engine/core/Describe.h"

namespace eng {
class Animator;
class Body2D;
} // namespace eng

namespace game {

class AudioManager;
class ShowAchievement;

class IceBlock : public eng::Component {
    EMBER_COMPONENT(IceBlock)
public:
    eng::Ref<AudioManager> audio;  // empty: the scene's first
    eng::Ref<eng::Body2D> rb;      // its own, taken before the first frame
    bool isPlayer = false;         // the hero stands on it
    bool isChained = true;         // it still hangs in its chains
    eng::Ref<eng::Animator> anim;  // its own: bool "isPlayer", trigger "melting"
    eng::Ref<eng::Animator> cAnim; // the camera's: trigger "smallShake"
    eng::Ref<eng::Object> Rezetta; // the companion, shown once the ice has melted
    eng::Ref<ShowAchievement> Achievement;

    void onStart() override;
    void onDisable() override;
    void onContactBegin(const eng::Contact& c) override;
    void onContactEnd(const eng::Contact& c) override;
    void onTriggerEnter(const eng::Contact& c) override;

    eng::Routine BreakChains();
    eng::Routine Melting();

    static void describe(eng::TypeBuilder<IceBlock>& t);
};

} // namespace game
