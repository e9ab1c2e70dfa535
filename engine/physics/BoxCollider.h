#pragma once
// An axis-aligned box in its object's space (turned with the object): size and offset in local units.
#include "engine/physics/Collider.h"

namespace eng {

class BoxCollider : public Collider {
    EMBER_COMPONENT(BoxCollider)
public:
    Vec2 size() const { return size_; }
    void setSize(Vec2 size);

    int buildParts(const detail::Pose2D& frame, detail::ShapePart* out) const override;
    DebugShape debugShape(const detail::Pose2D& world) const override;

    static void describe(TypeBuilder<BoxCollider>& t);

private:
    Vec2 size_{1, 1};
};

} // namespace eng
