/*
 * Shared part of the collider shapes: setters store a value and then tell the PhysicsWorld what to
 * refresh. The world is found in onCreate(), which registers the collider; enabling attaches it,
 * disabling detaches it and destruction unregisters it. Without a PhysicsWorld, world_ stays null
 * and those notifications are skipped. Derived shapes supply buildParts(), which bounds() uses as
 * well.
 */
#include "engine/physics/Collider.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/Host.h"

#include <algorithm>
#include <cmath>

namespace eng {

void Collider::setIsTrigger(bool on)
{
    if (isTrigger_ == on)
        return;
    isTrigger_ = on;
    if (world_)
        world_->rebuildFixtures(*this);
}

void Collider::setOffset(Vec2 offset)
{
    if (offset_ == offset)
        return;
    offset_ = offset;
    shapeChanged();
}

void Collider::setMaterial(std::string name)
{
    if (material_ == name)
        return;
    material_ = std::move(name);
    // The flag belongs to the previous name, so it is cleared before the world looks at the new
    // one.
    materialWarned_ = false;
    if (world_)
        world_->refreshMaterial(*this);
}

void Collider::shapeChanged()
{
    if (world_)
        world_->refreshShapes(*this);
}

// Built afresh from the object's current pose, so it needs neither a world nor an attached body.
Bounds Collider::bounds() const
{
    detail::ShapePart parts[detail::kMaxShapeParts];
    const int n = buildParts(detail::worldPose(object()), parts);
    Bounds b;
    for (int i = 0; i < n; ++i) {
        const detail::ShapePart& p = parts[i];
        Vec2 half(p.radius);
        if (p.kind == detail::ShapePart::Kind::Box) {
            // Extents of the upright box around a turned one: half size (2, 1) at 90 degrees gives
            // (1, 2).
            const float c = std::abs(std::cos(p.angle)), s = std::abs(std::sin(p.angle));
            half = Vec2(c * p.halfSize.x + s * p.halfSize.y, s * p.halfSize.x + c * p.halfSize.y);
        }
        const Vec2 lo = p.center - half, hi = p.center + half;
        // The first part sets the bounds, so the default values of b do not widen them.
        b.min = i == 0 ? lo : glm::min(b.min, lo);
        b.max = i == 0 ? hi : glm::max(b.max, hi);
    }
    return b;
}

Body2D* Collider::attachedBody() const
{
    // Null while the collider has no host, and also when the host carries no Body2D.
    return host_ ? host_->component : nullptr;
}

bool Collider::isTouching(const Collider& other) const
{
    return world_ && world_->isTouching(*this, other);
}

bool Collider::isTouchingLayers(LayerMask mask) const
{
    return world_ && world_->isTouchingLayers(*this, mask);
}

void Collider::onCreate()
{
    world_ = scene().system<PhysicsWorld>();
    if (world_)
        world_->registerCollider(*this);
}

void Collider::onEnable()
{
    // Both flags are set before the world is called, so they are current during attachCollider().
    wants_ = true;
    tornDown_ = false;
    if (world_)
        world_->attachCollider(*this);
}

void Collider::onDisable()
{
    wants_ = false;
    tornDown_ = object().isDestroying();
    if (world_)
        world_->detachCollider(*this);
}

void Collider::onDestroy()
{
    if (world_)
        world_->unregisterCollider(*this);
}

void Collider::describe(TypeBuilder<Collider>& t)
{
    t.property<bool>(
        "isTrigger", [](const Collider& c) { return c.isTrigger(); },
        [](Collider& c, bool v) { c.setIsTrigger(v); });
    t.property<Vec2>(
        "offset", [](const Collider& c) { return c.offset(); }, [](Collider& c, Vec2 v) { c.setOffset(v); });
    t.property<std::string>(
        "material", [](const Collider& c) { return c.material(); },
        [](Collider& c, std::string v) { c.setMaterial(std::move(v)); });
}

} // namespace eng
