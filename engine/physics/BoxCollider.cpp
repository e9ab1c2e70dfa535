/*
 * Turns the box's local size, offset and the given pose into one physics part or a debug outline;
 * a new size reaches the physics through shapeChanged().
 */
#include "engine/physics/BoxCollider.h"

#include <algorithm>

namespace eng {

void BoxCollider::setSize(Vec2 size)
{
    if (size_ == size)
        return;
    size_ = size;
    shapeChanged();
}

int BoxCollider::buildParts(const detail::Pose2D& frame, detail::ShapePart* out) const
{
    // The absolute value handles mirrored scales: size (2, 1) at scale (-3, 1) gives half extents
    // (3, 0.5).
    const Vec2 half = glm::abs(size_ * frame.scale) * 0.5f;
    out[0].kind = detail::ShapePart::Kind::Box;
    out[0].center = frame.apply(offset());
    out[0].halfSize = glm::max(half, Vec2(detail::kMinExtent));
    out[0].angle = frame.angle;
    return 1;
}

DebugShape BoxCollider::debugShape(const detail::Pose2D& world) const
{
    DebugShape d;
    d.kind = DebugShape::Kind::Box;
    d.center = world.apply(offset());
    // Full extents, without the kMinExtent floor of buildParts().
    d.size = glm::abs(size_ * world.scale);
    d.angle = glm::degrees(world.angle);
    return d;
}

void BoxCollider::describe(TypeBuilder<BoxCollider>& t)
{
    t.inherit<Collider>();
    t.property<Vec2>(
        "size", [](const BoxCollider& c) { return c.size(); }, [](BoxCollider& c, Vec2 v) { c.setSize(v); });
}

} // namespace eng
