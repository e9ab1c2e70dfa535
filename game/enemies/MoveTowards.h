#pragma once
// The enemies' straight moves: a step toward a goal in x and y, and arrival within 0.2.
#include "engine/core/Object.h"

#include <cmath>

namespace game {

inline constexpr float kArrival = 0.2f;

// Moves `o` toward `goal` by at most `maxStep` in x and y; z is kept.
inline void moveTowards(eng::Object& o, const eng::Vec3& goal, float maxStep)
{
    const eng::Vec3 p = o.position();
    const float dx = goal.x - p.x, dy = goal.y - p.y;
    const float d = std::sqrt(dx * dx + dy * dy);
    if (d <= maxStep || d == 0)
        o.setPosition({goal.x, goal.y, p.z});
    else
        o.setPosition({p.x + dx / d * maxStep, p.y + dy / d * maxStep, p.z});
}

inline bool arrived(const eng::Object& o, const eng::Vec3& goal)
{
    const eng::Vec3 p = o.position();
    return std::hypot(goal.x - p.x, goal.y - p.y) < kArrival;
}

} // namespace game
