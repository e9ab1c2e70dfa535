#pragma once
// The convex pieces a collider is made of (a capsule is a box and two circles), in the space of the
// body they attach to. The world turns each piece into one Box2D fixture.
#include "engine/core/Math.h"

namespace eng::detail {

struct ShapePart {
    enum class Kind { Box, Circle };
    Kind kind = Kind::Box;
    Vec2 center{0, 0};
    Vec2 halfSize{0, 0}; // boxes
    float angle = 0;     // boxes, radians
    float radius = 0;    // circles
};

// Colliders never have more pieces than this.
constexpr int kMaxShapeParts = 3;
// Smaller extents are raised to this (Box2D rejects empty shapes).
constexpr float kMinExtent = 0.001f;
// Box2D's skin around every box (b2_polygonRadius): boxes collide this much larger than drawn.
constexpr float kPolygonSkin = 0.01f;

} // namespace eng::detail
