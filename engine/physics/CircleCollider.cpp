/*
 * Produces one circle part for physics and a matching debug outline from the local radius, offset
 * and pose; a new radius is passed on through shapeChanged().
 */
#include "engine/physics/CircleCollider.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {
// A circle cannot become an ellipse, so one factor serves both axes: scale (2, -3) gives 3, and
// radius 0.5 becomes 1.5.
float radiusScale(Vec2 scale)
{
    return std::max(std::abs(scale.x), std::abs(scale.y));
}
} // namespace

void CircleCollider::setRadius(float radius)
{
    if (radius_ == radius)
        return;
    radius_ = radius;
    shapeChanged();
}

int CircleCollider::buildParts(const detail::Pose2D& frame, detail::ShapePart* out) const
{
    out[0].kind = detail::ShapePart::Kind::Circle;
    out[0].center = frame.apply(offset());
    // The floor keeps a zero radius or scale from producing an empty shape.
    out[0].radius = std::max(std::abs(radius_) * radiusScale(frame.scale), detail::kMinExtent);
    return 1;
}

DebugShape CircleCollider::debugShape(const detail::Pose2D& world) const
{
    DebugShape d;
    d.kind = DebugShape::Kind::Circle;
    d.center = world.apply(offset());
    d.radius = std::abs(radius_) * radiusScale(world.scale);
    d.size = Vec2(2 * d.radius);
    d.angle = glm::degrees(world.angle);
    return d;
}

void CircleCollider::describe(TypeBuilder<CircleCollider>& t)
{
    t.inherit<Collider>();
    t.property<float>(
        "radius", [](const CircleCollider& c) { return c.radius(); },
        [](CircleCollider& c, float v) { c.setRadius(v); });
}

} // namespace eng
