#pragma once
// Flat 2D poses of scene objects (position, angle about z, scale in x and y), composed through the
// parents from local values. The physics layer compares these with what it last synced, so the same
// computation must give the same bits every time: no matrices, no inverse.
#include "engine/core/Math.h"
#include "engine/core/Object.h"

#include <cmath>

namespace eng::detail {

struct Pose2D {
    Vec2 position{0, 0};
    float angle = 0; // radians, counter-clockwise
    Vec2 scale{1, 1};

    bool operator==(const Pose2D&) const = default;

    // A point of this pose's local space in the space the pose lives in.
    Vec2 apply(Vec2 local) const
    {
        Vec2 s = local * scale;
        if (angle == 0)
            return position + s;
        const float c = std::cos(angle), n = std::sin(angle);
        return position + Vec2(c * s.x - n * s.y, n * s.x + c * s.y);
    }
    // A point of the space the pose lives in, in the pose's local space (scales must not be 0).
    Vec2 unapply(Vec2 outer) const
    {
        Vec2 d = outer - position;
        if (angle != 0) {
            const float c = std::cos(angle), n = std::sin(angle);
            d = Vec2(c * d.x + n * d.y, -n * d.x + c * d.y);
        }
        return d / scale;
    }
    // A direction of local space (rotated, not scaled or moved).
    Vec2 rotate(Vec2 v) const
    {
        if (angle == 0)
            return v;
        const float c = std::cos(angle), n = std::sin(angle);
        return Vec2(c * v.x - n * v.y, n * v.x + c * v.y);
    }
};

// The z angle of a rotation in radians, in (-pi, pi]; rotations about other axes are ignored.
inline float angleOf(const Quat& q)
{
    if (q.z == 0)
        return 0;
    float a = 2.0f * std::atan2(q.z, q.w);
    constexpr float kPi = 3.14159265358979f;
    if (a > kPi)
        a -= 2 * kPi;
    else if (a <= -kPi)
        a += 2 * kPi;
    return a;
}

inline Pose2D localPose(const Object& o)
{
    return Pose2D{Vec2(o.localPosition()), angleOf(o.localRotation()), Vec2(o.localScale())};
}

// `child` expressed in the space of `parent`.
inline Pose2D compose(const Pose2D& parent, const Pose2D& child)
{
    return Pose2D{parent.apply(child.position), parent.angle + child.angle, parent.scale * child.scale};
}

// The pose of `o` relative to its ancestor `stop` (the world when `stop` is null or not an ancestor).
inline Pose2D poseBelow(const Object& o, const Object* stop)
{
    Pose2D acc = localPose(o);
    for (const Object* p = o.parent(); p && p != stop; p = p->parent())
        acc = compose(localPose(*p), acc);
    return acc;
}

inline Pose2D worldPose(const Object& o)
{
    return poseBelow(o, nullptr);
}

// True when `o` and its ancestors turn about z only and scale x and y by non-zero factors: then its
// flat pose describes its transform exactly.
inline bool isPlanar(const Object& o)
{
    for (const Object* p = &o; p; p = p->parent()) {
        const Quat& q = p->localRotation();
        const Vec3& s = p->localScale();
        if (q.x != 0 || q.y != 0 || s.x == 0 || s.y == 0)
            return false;
    }
    return true;
}

} // namespace eng::detail
