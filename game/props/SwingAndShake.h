#pragma once
// Props that move when the hero touches them without breaking: the chandelier that swings and carries
// the hero (once, until it has hung still for 3 s with nobody on it), foliage that bends while the
// hero is in it, and grass that shakes as the hero passes.
#include "engine/anim/Animator.h"
#include "engine/core/Describe.h"

namespace game {

class ChandelierTrigger : public eng::Component {
    EMBER_COMPONENT(ChandelierTrigger)
public:
    eng::Ref<eng::Animator> anim;
    bool OffAnim = false;  // the swing is used up and not yet re-armed
    bool PlayerOn = false; // the hero is on it

    // A re-arming cut short by the room streaming out starts again when it comes back.
    void onEnable() override;
    void onContactBegin(const eng::Contact& c) override;
    void onContactEnd(const eng::Contact& c) override;
    eng::Routine AnimOn();

    static void describe(eng::TypeBuilder<ChandelierTrigger>& t);
};

class PlayerTriggerAnim : public eng::Component {
    EMBER_COMPONENT(PlayerTriggerAnim)
public:
    eng::Ref<eng::Animator> anim;
    bool OnTree = false; // the hero is in the zone

    void onTriggerEnter(const eng::Contact& c) override;
    void onTriggerExit(const eng::Contact& c) override;

    static void describe(eng::TypeBuilder<PlayerTriggerAnim>& t)
    {
        t.field("anim", &PlayerTriggerAnim::anim).field("OnTree", &PlayerTriggerAnim::OnTree);
    }
};

class GrassAnimate : public eng::Component {
    EMBER_COMPONENT(GrassAnimate)
public:
    eng::Ref<eng::Animator> GrassAnim;

    void onTriggerEnter(const eng::Contact& c) override;

    static void describe(eng::TypeBuilder<GrassAnimate>& t)
    {
        t.field("GrassAnim", &GrassAnimate::GrassAnim);
    }
};

} // namespace game
