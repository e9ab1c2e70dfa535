#pragma once
// One collider as the debug view draws it, in world units.
#include "engine/core/Math.h"

namespace eng {

struct DebugShape {
    enum class Kind { Box, Circle, Capsule };
    Kind kind = Kind::Box;
    Vec2 center{0, 0};    // world position of the shape's centre
    Vec2 size{0, 0};      // full width and height (a circle: its diameter twice)
    float radius = 0;     // circles; capsules: the radius of their round ends
    float angle = 0;      // degrees, counter-clockwise
    bool vertical = true; // capsules: round ends at the top and bottom
    bool trigger = false;
    bool enabled = true; // false for a switched-off collider of an active object
};

} // namespace eng
