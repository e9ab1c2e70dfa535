/*
 * Vectors are copied component by component, and a ShapePart's fields are written into shape
 * objects the caller owns, which can be refilled for the next part.
 */
#pragma once
// Conversions between the engine's values and Box2D's.
#include "engine/core/Math.h"
#include "engine/physics/detail/ShapePart.h"

#include <box2d/b2_circle_shape.h>
#include <box2d/b2_math.h>
#include <box2d/b2_polygon_shape.h>

namespace eng::detail {

inline b2Vec2 toB2(Vec2 v)
{
    return b2Vec2(v.x, v.y);
}
inline Vec2 fromB2(const b2Vec2& v)
{
    return Vec2(v.x, v.y);
}

inline void writeBox(const ShapePart& p, b2PolygonShape& box)
{
    box.SetAsBox(p.halfSize.x, p.halfSize.y, toB2(p.center), p.angle);
}

inline void writeCircle(const ShapePart& p, b2CircleShape& circle)
{
    circle.m_p = toB2(p.center);
    circle.m_radius = p.radius;
}

// Only the shape matching the part's kind is written; the other keeps its former contents.
inline void writeShape(const ShapePart& p, b2PolygonShape& box, b2CircleShape& circle)
{
    if (p.kind == ShapePart::Kind::Box)
        writeBox(p, box);
    else
        writeCircle(p, circle);
}

} // namespace eng::detail
