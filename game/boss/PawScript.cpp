/*
 * Aims once, then strikes on a timer. onStart stores the velocity and turns the paw, and Attack
 * applies that velocity only after its wait, so a hero who has moved on is not followed.
 * onTriggerEnter shares moveDirection and lunging_ with Attack and can cancel the flight during
 * the wait.
 */
#include "game/boss/PawScript.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Body2D.h"
#include "game/boss/BossHelpers.h"
#include "game/enemies/Projectiles.h"

#include <cmath>

namespace game {

namespace {
constexpr float kDegreesPerRadian = 57.29578f;
} // namespace

void PawScript::describe(eng::TypeBuilder<PawScript>& t)
{
    t.field("speed", &PawScript::speed).field("anim", &PawScript::anim).field("coll", &PawScript::coll);
    t.readOnly<eng::Vec2>("moveDirection", [](const PawScript& p) { return p.moveDirection; });
    t.method("Attack", &PawScript::Attack);
}

void PawScript::onStart()
{
    rb = object().getComponent<eng::Body2D>();
    target = scene().findWithTag("Player");
    const eng::Object* hero = target.get();
    const eng::Vec3 here = object().position();
    moveDirection = hero ? aimVelocity(here, hero->position(), speed) : eng::Vec2(0, 0);
    RotateToTarget = target;
    if (hero) {
        // The paw's downward axis points at the hero.
        const eng::Vec3 d = hero->position() - here;
        // atan2 measures from the +x axis while the paw points along -y, hence the added 90: a
        // hero straight below gives 90 - 90 = 0 degrees, one to the right 90 + 0 = 90.
        object().setRotation(eng::rotationZ(90 + std::atan2(d.y, d.x) * kDegreesPerRadian));
    }
    startRoutine(Attack());
}

eng::Routine PawScript::Attack()
{
    co_await eng::wait(kAim);
    fire(anim, "Attack");
    // From here on a touch no longer clears moveDirection.
    lunging_ = true;
    if (eng::Body2D* body = rb.get())
        body->setVelocity(moveDirection);
    co_await eng::wait(kLunge);
    object().setActive(false);
}

void PawScript::onTriggerEnter(const eng::Contact& c)
{
    if (c.otherTag() != "Player")
        return;
    switchOn(coll, false);
    // Touched while it aims, the paw is spent: it strikes in place instead of lunging.
    if (!lunging_)
        moveDirection = eng::Vec2(0, 0);
}

} // namespace game
