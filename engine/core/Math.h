#pragma once
// Vector, quaternion and colour types used throughout the engine and the game.
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>

namespace eng {

using Vec2 = glm::vec2;
using Vec3 = glm::vec3;
using Quat = glm::quat;

// Linear RGBA colour, each channel 0..1.
struct Color {
    float r = 1, g = 1, b = 1, a = 1;
    bool operator==(const Color&) const = default;
};

// A rotation of `degrees` about the z axis (the only rotation a 2D game needs by hand).
inline Quat rotationZ(float degrees)
{
    return glm::angleAxis(glm::radians(degrees), Vec3(0, 0, 1));
}
// The z angle of a rotation, in degrees, in (-180, 180].
inline float angleZ(const Quat& q)
{
    return glm::degrees(glm::eulerAngles(q).z);
}

// Blend from a toward b; t is clamped to [0, 1].
inline float lerp(float a, float b, float t)
{
    return a + (b - a) * glm::clamp(t, 0.0f, 1.0f);
}
inline Vec3 lerp(const Vec3& a, const Vec3& b, float t)
{
    return a + (b - a) * glm::clamp(t, 0.0f, 1.0f);
}

// Moves `current` toward `target` by at most `maxStep` in x and y; z is kept.
inline Vec3 moveTowards2D(const Vec3& current, const Vec3& target, float maxStep)
{
    Vec2 d = Vec2(target) - Vec2(current);
    float len = glm::length(d);
    if (len <= maxStep || len == 0.0f)
        return Vec3(target.x, target.y, current.z);
    Vec2 p = Vec2(current) + d / len * maxStep;
    return Vec3(p.x, p.y, current.z);
}

} // namespace eng
