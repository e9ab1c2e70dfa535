#pragma once
// A capsule: a box with round ends, `size` being its full width and height in local units. Vertical
// capsules have their round ends at the top and bottom (radius = width / 2), horizontal ones at the
// sides (radius = height / 2); one whose length does not exceed its width is a circle.
// Built from a box and two circles; contacts of the pieces are reported as one collider.
#include "engine/physics/Collider.h"

namespace eng {

enum class CapsuleDirection { Vertical, Horizontal };

template <> struct EnumNames<CapsuleDirection> {
    static constexpr std::pair<CapsuleDirection, const char*> names[] = {
        {CapsuleDirection::Vertical, "vertical"}, {CapsuleDirection::Horizontal, "horizontal"}};
};

class CapsuleCollider : public Collider {
    EMBER_COMPONENT(CapsuleCollider)
public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);
    CapsuleDirection direction() const { return direction_; }
    void setDirection(CapsuleDirection d);

    int buildParts(const detail::Pose2D& frame, detail::ShapePart* out) const override;
    DebugShape debugShape(const detail::Pose2D& world) const override;

    static void describe(TypeBuilder<CapsuleCollider>& t);

private:
    Vec2 size_{0.5f, 1};
    CapsuleDirection direction_ = CapsuleDirection::Vertical;
};

} // namespace eng
