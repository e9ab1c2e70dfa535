#include "engine/physics/CapsuleCollider.h"

#include <algorithm>

namespace eng {
namespace {

struct Dims {
    float radius;
    float length; // between the centres of the round ends; 0 for a circle
};

Dims dimsOf(Vec2 size, CapsuleDirection d)
{
    const float across = d == CapsuleDirection::Vertical ? size.x : size.y;
    const float along = d == CapsuleDirection::Vertical ? size.y : size.x;
    const float r = std::max(across * 0.5f, detail::kMinExtent);
    return Dims{r, std::max(along - 2 * r, 0.0f)};
}

} // namespace

void CapsuleCollider::setSize(Vec2 size)
{
    if (size_ == size)
        return;
    size_ = size;
    shapeChanged();
}

void CapsuleCollider::setDirection(CapsuleDirection d)
{
    if (direction_ == d)
        return;
    direction_ = d;
    shapeChanged();
}

int CapsuleCollider::buildParts(const detail::Pose2D& frame, detail::ShapePart* out) const
{
    const Dims dims = dimsOf(glm::abs(size_ * frame.scale), direction_);
    const Vec2 center = frame.apply(offset());
    if (dims.length <= detail::kMinExtent) {
        out[0].kind = detail::ShapePart::Kind::Circle;
        out[0].center = center;
        out[0].radius = dims.radius;
        return 1;
    }
    const bool vertical = direction_ == CapsuleDirection::Vertical;
    const Vec2 axis = frame.rotate(vertical ? Vec2(0, 1) : Vec2(1, 0)) * (dims.length * 0.5f);
    // The box is narrower than the round ends by twice Box2D's skin: its corners (rounded by one skin)
    // stay inside the round ends, so nothing can rest on a corner of the box where the capsule's
    // side meets its round end (a ledge corner would hold the capsule there by the box's flat face).
    const float across = std::max(dims.radius - 2 * detail::kPolygonSkin, detail::kMinExtent);
    out[0].kind = detail::ShapePart::Kind::Box;
    out[0].center = center;
    out[0].halfSize = vertical ? Vec2(across, dims.length * 0.5f) : Vec2(dims.length * 0.5f, across);
    out[0].angle = frame.angle;
    for (int i = 1; i <= 2; ++i) {
        out[i].kind = detail::ShapePart::Kind::Circle;
        out[i].center = i == 1 ? center + axis : center - axis;
        out[i].radius = dims.radius;
    }
    return 3;
}

DebugShape CapsuleCollider::debugShape(const detail::Pose2D& world) const
{
    const Vec2 size = glm::abs(size_ * world.scale);
    const Dims dims = dimsOf(size, direction_);
    DebugShape d;
    d.kind = DebugShape::Kind::Capsule;
    d.center = world.apply(offset());
    d.size = size;
    d.radius = dims.radius;
    d.vertical = direction_ == CapsuleDirection::Vertical;
    d.angle = glm::degrees(world.angle);
    return d;
}

void CapsuleCollider::describe(TypeBuilder<CapsuleCollider>& t)
{
    t.inherit<Collider>();
    t.property<Vec2>(
        "size", [](const CapsuleCollider& c) { return c.size(); },
        [](CapsuleCollider& c, Vec2 v) { c.setSize(v); });
    t.property<CapsuleDirection>(
        "direction", [](const CapsuleCollider& c) { return c.direction(); },
        [](CapsuleCollider& c, CapsuleDirection v) { c.setDirection(v); });
}

} // namespace eng
