/*
 * Keeps a body's settings and motion in one of two places: while host_ is set, velocity, pose and
 * sleep state live in the Box2D body, otherwise in this component's fields or its object. Type,
 * mass and rotation freeze go through PhysicsWorld::updateBody(), while gravity scale, damping and
 * velocities are written straight to the Box2D body. onEnable() hands the component to the world
 * and onDisable() takes it out. Angles are degrees here and radians in Box2D.
 */
#include "engine/physics/Body2D.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/Box2DConvert.h"
#include "engine/physics/detail/Host.h"

#include <box2d/b2_body.h>

namespace eng {

using detail::fromB2;
using detail::toB2;

namespace {
// Lower limit of mass_, which also keeps the division by mass in addForce() away from zero.
constexpr float kMinMass = 1e-4f;

b2Body* bodyOf(const detail::Host* h)
{
    return h ? h->body : nullptr;
}
} // namespace

// The field is stored first because updateBody() receives only the component, not the new value.
void Body2D::setBodyType(BodyType type)
{
    if (type_ == type)
        return;
    type_ = type;
    if (world_)
        world_->updateBody(*this);
}

void Body2D::setMass(float kg)
{
    // Written as a negation so that NaN is caught as well; 0, -2 and NaN all become 0.0001.
    if (!(kg >= kMinMass)) {
        Log::warning(object().path() + ": Body2D.mass: expected more than 0, got " + std::to_string(kg) +
                     "; using " + std::to_string(kMinMass));
        kg = kMinMass;
    }
    if (mass_ == kg)
        return;
    mass_ = kg;
    if (world_)
        world_->updateBody(*this);
}

void Body2D::setGravityScale(float scale)
{
    gravityScale_ = scale;
    if (b2Body* b = bodyOf(host_))
        b->SetGravityScale(scale);
}

void Body2D::setLinearDamping(float damping)
{
    // Negative damping would speed the body up, so -0.5 is stored as 0.
    linearDamping_ = std::max(damping, 0.0f);
    if (b2Body* b = bodyOf(host_))
        b->SetLinearDamping(linearDamping_);
}

void Body2D::setAngularDamping(float damping)
{
    angularDamping_ = std::max(damping, 0.0f);
    if (b2Body* b = bodyOf(host_))
        b->SetAngularDamping(angularDamping_);
}

void Body2D::setFreezeRotation(bool on)
{
    if (freezeRotation_ == on)
        return;
    freezeRotation_ = on;
    // Clears the spin kept for a body out of the world; a live one is left to updateBody().
    if (on)
        angularVelocity_ = 0;
    if (world_)
        world_->updateBody(*this);
}

void Body2D::setFreezePositionX(bool on)
{
    // The flag must be set before applyFreeze(), since velocity() and setVelocity() both read it.
    // Unfreezing does not bring the old speed back.
    freezeX_ = on;
    applyFreeze();
}

void Body2D::setFreezePositionY(bool on)
{
    freezeY_ = on;
    applyFreeze();
}

// Reads the velocity with frozen axes masked and writes it back: with x frozen, (3, -2) becomes
// (0, -2).
void Body2D::applyFreeze()
{
    // A frozen axis stops at once; the world keeps it where it is during the steps.
    setVelocity(velocity());
}

Vec2 Body2D::velocity() const
{
    // Masked on reading too, because forces and contacts change the Box2D velocity without passing
    // through setVelocity().
    Vec2 v = host_ ? fromB2(host_->body->GetLinearVelocity()) : velocity_;
    if (freezeX_)
        v.x = 0;
    if (freezeY_)
        v.y = 0;
    return v;
}

void Body2D::setVelocity(Vec2 v)
{
    if (freezeX_)
        v.x = 0;
    if (freezeY_)
        v.y = 0;
    // Only one of the two stores is written, so velocity_ is not current while a host exists.
    if (b2Body* b = bodyOf(host_))
        b->SetLinearVelocity(toB2(v));
    else
        velocity_ = v;
}

float Body2D::angularVelocity() const
{
    return host_ ? glm::degrees(host_->body->GetAngularVelocity()) : angularVelocity_;
}

void Body2D::setAngularVelocity(float degreesPerSecond)
{
    // Box2D would still turn a body with fixed rotation at a given angular velocity.
    if (freezeRotation_)
        degreesPerSecond = 0;
    if (b2Body* b = bodyOf(host_))
        b->SetAngularVelocity(glm::radians(degreesPerSecond));
    else
        angularVelocity_ = degreesPerSecond;
}

// Out of the world, a force is summed in pendingForce_ because it needs a step to act over,
// whereas an impulse changes the stored velocity at once: (6, 0) on 2 kg adds (3, 0). The type is
// checked first, so non-dynamic bodies collect nothing either way.
void Body2D::addForce(Vec2 force, ForceMode mode)
{
    if (type_ != BodyType::Dynamic)
        return;
    if (b2Body* b = bodyOf(host_)) {
        // The `true` wakes a sleeping body; Box2D would otherwise drop the push.
        if (mode == ForceMode::Force)
            b->ApplyForceToCenter(toB2(force), true);
        else
            b->ApplyLinearImpulseToCenter(toB2(force), true);
        return;
    }
    if (mode == ForceMode::Force)
        pendingForce_ += force;
    else
        setVelocity(velocity_ + force / mass_);
}

void Body2D::addRelativeForce(Vec2 force, ForceMode mode)
{
    // Turns the vector by the body's angle, keeping its length: at 90 degrees (1, 0) becomes (0,
    // 1) in world axes.
    const float a = glm::radians(rotation());
    const float c = std::cos(a), s = std::sin(a);
    addForce(Vec2(c * force.x - s * force.y, s * force.x + c * force.y), mode);
}

Vec2 Body2D::position() const
{
    // In the world this is the Box2D pose, which can differ from the object's until the two are
    // synchronised.
    return host_ ? fromB2(host_->body->GetPosition()) : Vec2(object().position());
}

float Body2D::rotation() const
{
    return host_ ? glm::degrees(host_->body->GetAngle()) : angleZ(object().rotation());
}

void Body2D::sleep()
{
    // asleep_ is written only while there is no Box2D body; isAwake() picks its source the same
    // way.
    if (b2Body* b = bodyOf(host_))
        b->SetAwake(false);
    else
        asleep_ = true;
}

void Body2D::wake()
{
    if (b2Body* b = bodyOf(host_))
        b->SetAwake(true);
    else
        asleep_ = false;
}

bool Body2D::isAwake() const
{
    if (const b2Body* b = bodyOf(host_))
        return b->IsAwake();
    return !asleep_;
}

void Body2D::onEnable()
{
    // Clears the mark of an earlier onDisable(). The world is looked up once and kept; if none was
    // found, the next enable tries again.
    tornDown_ = false;
    if (!world_)
        world_ = scene().system<PhysicsWorld>();
    if (world_)
        world_->addBody(*this);
}

void Body2D::onDisable()
{
    // Set before removeBody(), so it already holds during the removal.
    tornDown_ = object().isDestroying();
    if (world_)
        world_->removeBody(*this);
}

void Body2D::onDestroy()
{
    if (world_)
        world_->bodyDestroyed(*this);
}

// Values set by property name pass through the same setters, so the mass floor, damping clamp and
// axis freezes apply to them too.
void Body2D::describe(TypeBuilder<Body2D>& t)
{
    t.property<BodyType>(
        "bodyType", [](const Body2D& b) { return b.bodyType(); },
        [](Body2D& b, BodyType v) { b.setBodyType(v); });
    t.property<float>(
        "mass", [](const Body2D& b) { return b.mass(); }, [](Body2D& b, float v) { b.setMass(v); });
    t.property<float>(
        "gravityScale", [](const Body2D& b) { return b.gravityScale(); },
        [](Body2D& b, float v) { b.setGravityScale(v); });
    t.property<float>(
        "linearDamping", [](const Body2D& b) { return b.linearDamping(); },
        [](Body2D& b, float v) { b.setLinearDamping(v); });
    t.property<float>(
        "angularDamping", [](const Body2D& b) { return b.angularDamping(); },
        [](Body2D& b, float v) { b.setAngularDamping(v); });
    t.property<bool>(
        "freezeRotation", [](const Body2D& b) { return b.freezeRotation(); },
        [](Body2D& b, bool v) { b.setFreezeRotation(v); });
    t.property<bool>(
        "freezePositionX", [](const Body2D& b) { return b.freezePositionX(); },
        [](Body2D& b, bool v) { b.setFreezePositionX(v); });
    t.property<bool>(
        "freezePositionY", [](const Body2D& b) { return b.freezePositionY(); },
        [](Body2D& b, bool v) { b.setFreezePositionY(v); });
    t.property<Vec2>(
        "velocity", [](const Body2D& b) { return b.velocity(); },
        [](Body2D& b, Vec2 v) { b.setVelocity(v); });
    t.property<float>(
        "angularVelocity", [](const Body2D& b) { return b.angularVelocity(); },
        [](Body2D& b, float v) { b.setAngularVelocity(v); });
    t.method("wake", &Body2D::wake);
    t.method("sleep", &Body2D::sleep);
}

} // namespace eng
