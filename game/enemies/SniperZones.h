#pragma once
// The zones that engage and release the sheep sniper. Entering an AttackCollider zone raises the
// shared attack flag and switches the zone's own collider off; entering a StopAttackCollider zone
// lowers it and switches its linked start zone back on. AttackTrigger keeps a flag of its own that
// follows the hero's presence in its zone with a 0.6 s grace. Both flags live for the program run.
#include "engine/core/Describe.h"

namespace game {

class AttackCollider : public eng::Component {
    EMBER_COMPONENT(AttackCollider)
public:
    static bool Attack; // the sniper is engaged

    void onTriggerEnter(const eng::Contact& c) override;

    static void describe(eng::TypeBuilder<AttackCollider>&) {}
};

class StopAttackCollider : public eng::Component {
    EMBER_COMPONENT(StopAttackCollider)
public:
    eng::Ref<eng::Object> AttackTrigger; // the start zone re-armed here

    void onTriggerEnter(const eng::Contact& c) override;

    static void describe(eng::TypeBuilder<StopAttackCollider>& t)
    {
        t.field("AttackTrigger", &StopAttackCollider::AttackTrigger);
    }
};

class AttackTrigger : public eng::Component {
    EMBER_COMPONENT(AttackTrigger)
public:
    static bool Attack; // the hero is in a zone, or left one less than 0.6 s ago

    void onTriggerStay(const eng::Contact& c) override;
    void onTriggerExit(const eng::Contact& c) override;

    // Clears the flag 0.6 s of game time after the hero left; one for the class, run by the zone.
    static eng::Routine StopAttack();

    static void describe(eng::TypeBuilder<AttackTrigger>&) {}
};

} // namespace game
