/*
 * Turns the hero's trigger contacts into two independent static flags. A start zone raises its
 * flag and disarms itself; a stop zone lowers that flag and re-arms the linked start zone. The
 * other flag is raised by stay contacts and cleared by a delayed routine.
 */
#include "game/enemies/SniperZones.h"

#include "engine/core/Object.h"
#include "engine/core/StaticState.h"
#include "engine/physics/Collider.h"

namespace game {

bool AttackCollider::Attack = false;
bool AttackTrigger::Attack = false;

namespace {

// This constant exists for its initialiser, which registers the reset of both flags.
const bool kFlagsRegistered = eng::StaticState::add([] {
    AttackCollider::Attack = false;
    AttackTrigger::Attack = false;
});

constexpr float kLeaveGrace = 0.6f; // seconds the trigger's flag outlives the hero's stay

void setCollider(eng::Object* o, bool on)
{
    if (o)
        if (eng::Collider* zone = o->getComponent<eng::Collider>())
            zone->setEnabled(on);
}

} // namespace

void AttackCollider::onTriggerEnter(const eng::Contact& c)
{
    if (c.otherTag() != "Player" || Attack)
        return;
    Attack = true;
    setCollider(&object(), false);
}

// Ignored while the sniper is not engaged, so crossing a stop zone early changes no collider.
void StopAttackCollider::onTriggerEnter(const eng::Contact& c)
{
    if (c.otherTag() != "Player" || !AttackCollider::Attack)
        return;
    AttackCollider::Attack = false;
    setCollider(AttackTrigger.get(), true);
}

void AttackTrigger::onTriggerStay(const eng::Contact& c)
{
    if (c.otherTag() == "Player")
        Attack = true;
}

void AttackTrigger::onTriggerExit(const eng::Contact& c)
{
    if (c.otherTag() == "Player")
        startRoutine(StopAttack());
}

eng::Routine AttackTrigger::StopAttack()
{
    co_await eng::wait(kLeaveGrace);
    Attack = false;
}

} // namespace game
