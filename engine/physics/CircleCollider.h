#pragma once
// A circle in its object's space: radius in local units (scaled by the larger of the x and y scales).
#include "engine/physics/Collider.h"

namespace eng {

class CircleCollider : public Collider {
    EMBER_COMPONENT(CircleCollider)
public:
    float radius() const { return radius_; }
    void setRadius(float radius);

    int buildParts(const detail::Pose2D& frame, detail::ShapePart* out) const override;
    DebugShape debugShape(const detail::Pose2D& world) const override;

    static void describe(TypeBuilder<CircleCollider>& t);

private:
    float radius_ = 0.5f;
};

} // namespace eng
