#pragma once
// An axis-aligned rectangle: the corner with the smallest x and y, and a size. Units depend on use
// (screen pixels with the origin at the bottom left, fractions of the screen, world units).
#include "engine/core/Math.h"

namespace eng {

struct Rect {
    float x = 0, y = 0, w = 0, h = 0;

    float right() const { return x + w; }
    float top() const { return y + h; }
    Vec2 min() const { return {x, y}; }
    Vec2 max() const { return {x + w, y + h}; }
    Vec2 center() const { return {x + w * 0.5f, y + h * 0.5f}; }
    bool contains(Vec2 p) const { return p.x >= x && p.x < x + w && p.y >= y && p.y < y + h; }
    bool operator==(const Rect&) const = default;
};

} // namespace eng
