/*
 * Draws collider outlines as line segments in the sprite batch. For each view, submit() refills
 * the shape list from the physics world, then drawShape() picks a colour and builds each outline
 * in the shape's own axes before turning and moving it into the world. Curves go through arc(),
 * which boxes do not need. Without a physics world nothing is drawn.
 */
#include "engine/render/ColliderDebugDraw.h"

#include "engine/core/Scene.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/render/SpriteBatch.h"

#include <cmath>

namespace eng {

namespace {

constexpr int kCircleSegments = 24;
constexpr Color kSolid{0.2f, 1.0f, 0.3f, 1.0f};
constexpr Color kTrigger{1.0f, 0.9f, 0.2f, 1.0f};
constexpr Color kOff{0.55f, 0.55f, 0.55f, 0.8f};

Vec2 rotate(Vec2 v, float c, float s)
{
    return Vec2(v.x * c - v.y * s, v.x * s + v.y * c);
}

// An arc of `segments` pieces around `center` from angle a0 to a1 (radians, before the shape's turn).
void arc(SpriteBatch& b, Vec2 center, Vec2 offset, float r, float a0, float a1, int segments, float c,
         float s, float w, Color col)
{
    // The offset is added before the turn, so a capsule's end caps swing round the shape's centre
    // with it.
    Vec2 prev = center + rotate(offset + r * Vec2(std::cos(a0), std::sin(a0)), c, s);
    for (int i = 1; i <= segments; ++i) {
        // Worked out afresh from i instead of summed, so rounding errors do not build up along the
        // arc.
        float a = a0 + (a1 - a0) * float(i) / float(segments);
        Vec2 p = center + rotate(offset + r * Vec2(std::cos(a), std::sin(a)), c, s);
        b.drawLine(prev, p, w, col);
        prev = p;
    }
}

} // namespace

void ColliderDebugDraw::drawShape(SpriteBatch& b, const DebugShape& d, float w)
{
    // Being switched off wins over being a trigger, so a disabled trigger is grey.
    Color col = !d.enabled ? kOff : d.trigger ? kTrigger : kSolid;
    float rad = glm::radians(d.angle);
    float c = std::cos(rad), s = std::sin(rad);
    const float pi = 3.14159265f;
    switch (d.kind) {
    case DebugShape::Kind::Box: {
        Vec2 h = d.size * 0.5f;
        Vec2 p[4] = {{-h.x, -h.y}, {h.x, -h.y}, {h.x, h.y}, {-h.x, h.y}};
        for (Vec2& v : p)
            v = d.center + rotate(v, c, s);
        for (int i = 0; i < 4; ++i)
            b.drawLine(p[i], p[(i + 1) % 4], w, col);
        break;
    }
    case DebugShape::Kind::Circle:
        arc(b, d.center, Vec2(0), d.radius, 0, 2 * pi, kCircleSegments, c, s, w, col);
        break;
    case DebugShape::Kind::Capsule: {
        float r = d.radius;
        Vec2 h = d.size * 0.5f;
        if (d.vertical) {
            // Distance from the centre to each cap's centre: height 3 with radius 0.5 gives 1.
            // When the height is no more than twice the radius it is 0, and the two caps meet as a
            // circle.
            float k = std::max(0.0f, h.y - r);
            arc(b, d.center, Vec2(0, k), r, 0, pi, kCircleSegments / 2, c, s, w, col);
            arc(b, d.center, Vec2(0, -k), r, pi, 2 * pi, kCircleSegments / 2, c, s, w, col);
            b.drawLine(d.center + rotate({-r, -k}, c, s), d.center + rotate({-r, k}, c, s), w, col);
            b.drawLine(d.center + rotate({r, -k}, c, s), d.center + rotate({r, k}, c, s), w, col);
        } else {
            // The same outline lying down: the caps are now the right and left half circles,
            // joined by lines below and above.
            float k = std::max(0.0f, h.x - r);
            arc(b, d.center, Vec2(k, 0), r, -pi / 2, pi / 2, kCircleSegments / 2, c, s, w, col);
            arc(b, d.center, Vec2(-k, 0), r, pi / 2, 3 * pi / 2, kCircleSegments / 2, c, s, w, col);
            b.drawLine(d.center + rotate({-k, -r}, c, s), d.center + rotate({k, -r}, c, s), w, col);
            b.drawLine(d.center + rotate({-k, r}, c, s), d.center + rotate({k, r}, c, s), w, col);
        }
        break;
    }
    }
}

void ColliderDebugDraw::submit(SpriteBatch& batch, const Camera&, const CameraView& view)
{
    PhysicsWorld* world = scene_.system<PhysicsWorld>();
    if (!world)
        return;
    shapes_.clear();
    world->debugShapes(shapes_);
    // Lines are measured in world units, so one pixel at 72 pixels per unit is 1/72 wide.
    float w = 1.0f / view.pixelsPerUnit();
    for (const DebugShape& d : shapes_)
        drawShape(batch, d, w);
}

} // namespace eng
