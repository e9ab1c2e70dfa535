// PhysicsWorld's queries and debug view.
#include "engine/core/Object.h"
#include "engine/physics/Collider.h"
#include "engine/physics/PhysicsWorld.h"
#include "engine/physics/detail/Box2DConvert.h"

#include <algorithm>
#include <box2d/box2d.h>

namespace eng {

using detail::toB2;

namespace {

// The fixture's user data holds the Collider that makeFixtures stored there. The const_cast is
// needed because GetUserData is not a const method; nothing is changed through it.
Collider* colliderOf(const b2Fixture* f)
{
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

// Reads the object's layer as it is now, not the copy kept in the collider's layer_, so a layer
// change counts in queries before the next sync.
bool inMask(const Collider* c, LayerMask mask)
{
    return c && mask.contains(c->object().layer());
}

// Appends each collider once (a capsule's pieces are reported by the same collider).
void appendOnce(std::vector<Collider*>& out, size_t from, Collider* c)
{
    if (std::find(out.begin() + long(from), out.end(), c) == out.end())
        out.push_back(c);
}

} // namespace

// Shared by the circle and box queries: the broad phase finds candidates by the probe's box, then
// an exact shape test decides. `visit` gets each piece that overlaps, so a capsule may come up
// more than once; it returns false to end the query and true to go on. Triggers are reported like
// solid colliders.
template <class Visit>
void PhysicsWorld::queryShape(const b2Shape& probe, const b2Transform& xf, LayerMask mask, Visit visit) const
{
    struct Callback : b2QueryCallback {
        const b2Shape* probe;
        const b2Transform* xf;
        LayerMask mask;
        Visit* visit;
        bool ReportFixture(b2Fixture* f) override
        {
            Collider* c = colliderOf(f);
            // The broad phase compares boxes only, and its stored boxes are larger than the
            // shapes, so a candidate may not touch the probe at all. The cheap layer test goes
            // first.
            if (!inMask(c, mask) ||
                !b2TestOverlap(probe, 0, f->GetShape(), 0, *xf, f->GetBody()->GetTransform()))
                return true;
            return (*visit)(c);
        }
    } cb;
    cb.probe = &probe;
    cb.xf = &xf;
    cb.mask = mask;
    cb.visit = &visit;
    b2AABB box;
    probe.ComputeAABB(&box, xf, 0);
    world_->QueryAABB(&cb, box);
}

// Returns the first match Box2D reports, in no useful order: where several colliders cover the
// point, do not rely on which one comes back. Null when none does.
Collider* PhysicsWorld::overlapPoint(Vec2 point, LayerMask mask) const
{
    struct Callback : b2QueryCallback {
        b2Vec2 p;
        LayerMask mask;
        Collider* found = nullptr;
        bool ReportFixture(b2Fixture* f) override
        {
            Collider* c = colliderOf(f);
            if (!inMask(c, mask) || !f->TestPoint(p))
                return true;
            found = c;
            return false;
        }
    } cb;
    cb.p = toB2(point);
    cb.mask = mask;
    // A box of zero size is enough to collect the candidates around the point; TestPoint then
    // checks the real shape.
    b2AABB box;
    box.lowerBound = cb.p;
    box.upperBound = cb.p;
    world_->QueryAABB(&cb, box);
    return cb.found;
}

Collider* PhysicsWorld::overlapCircle(Vec2 center, float radius, LayerMask mask) const
{
    // A negative radius is treated as 0, which makes the probe a single point.
    b2CircleShape probe;
    probe.m_radius = std::max(radius, 0.0f);
    b2Transform xf(toB2(center), b2Rot(0));
    Collider* found = nullptr;
    queryShape(probe, xf, mask, [&found](Collider* c) {
        found = c;
        return false;
    });
    return found;
}

// For each circle, writes the set of layers it overlaps to the same index of `layers`, replacing
// what was there. Circles are handled in groups of up to 16 with one broad-phase query per group:
// 40 circles take three queries, of 16, 16 and 8. Works best with circles close together, since a
// group is searched through one box around all of them.
void PhysicsWorld::overlapCircleLayers(const Vec2* centers, const float* radii, int count,
                                       LayerMask* layers) const
{
    constexpr int kMaxProbes = 16;
    struct Callback : b2QueryCallback {
        b2CircleShape probes[kMaxProbes];
        b2Transform xfs[kMaxProbes];
        LayerMask* layers = nullptr;
        int count = 0;
        bool ReportFixture(b2Fixture* f) override
        {
            const Collider* c = colliderOf(f);
            if (!c)
                return true;
            const LayerMask bit = LayerMask::of(c->object().layer());
            // A layer already found for this circle needs no second overlap test, so a circle over
            // many tiles of one layer pays for one hit only. The combined box says nothing about a
            // single circle, hence the exact test for each.
            for (int i = 0; i < count; ++i)
                if (!(layers[i].bits & bit.bits) &&
                    b2TestOverlap(&probes[i], 0, f->GetShape(), 0, xfs[i], f->GetBody()->GetTransform()))
                    layers[i].bits |= bit.bits;
            return true;
        }
    } cb;
    for (int from = 0; from < count; from += kMaxProbes) {
        cb.count = std::min(kMaxProbes, count - from);
        cb.layers = layers + from;
        b2AABB all;
        for (int i = 0; i < cb.count; ++i) {
            cb.layers[i] = LayerMask{};
            cb.probes[i].m_radius = std::max(radii[from + i], 0.0f);
            cb.xfs[i] = b2Transform(toB2(centers[from + i]), b2Rot(0));
            b2AABB box;
            cb.probes[i].ComputeAABB(&box, cb.xfs[i], 0);
            // The first box starts the union; combining with the unset `all` would read garbage.
            if (i == 0)
                all = box;
            else
                all.Combine(box);
        }
        world_->QueryAABB(&cb, all);
    }
}

// Appends to `out` without clearing it and returns how many were added. Duplicates are looked for
// from `from` on, so a collider left there by an earlier call can be added again.
int PhysicsWorld::overlapCircleAll(Vec2 center, float radius, LayerMask mask,
                                   std::vector<Collider*>& out) const
{
    b2CircleShape probe;
    probe.m_radius = std::max(radius, 0.0f);
    b2Transform xf(toB2(center), b2Rot(0));
    const size_t from = out.size();
    queryShape(probe, xf, mask, [&out, from](Collider* c) {
        appendOnce(out, from, c);
        return true;
    });
    return int(out.size() - from);
}

namespace {
// Half extents for SetAsBox: a size of (-4, 2) gives 2 and 1. kMinExtent keeps a zero size from
// making a flat polygon, which Box2D cannot handle.
b2PolygonShape boxProbe(Vec2 size)
{
    b2PolygonShape probe;
    probe.SetAsBox(std::max(std::abs(size.x) * 0.5f, detail::kMinExtent),
                   std::max(std::abs(size.y) * 0.5f, detail::kMinExtent));
    return probe;
}
} // namespace

Collider* PhysicsWorld::overlapBox(Vec2 center, Vec2 size, float angleDegrees, LayerMask mask) const
{
    const b2PolygonShape probe = boxProbe(size);
    b2Transform xf(toB2(center), b2Rot(glm::radians(angleDegrees)));
    Collider* found = nullptr;
    queryShape(probe, xf, mask, [&found](Collider* c) {
        found = c;
        return false;
    });
    return found;
}

int PhysicsWorld::overlapBoxAll(Vec2 center, Vec2 size, float angleDegrees, LayerMask mask,
                                std::vector<Collider*>& out) const
{
    const b2PolygonShape probe = boxProbe(size);
    b2Transform xf(toB2(center), b2Rot(glm::radians(angleDegrees)));
    const size_t from = out.size();
    queryShape(probe, xf, mask, [&out, from](Collider* c) {
        appendOnce(out, from, c);
        return true;
    });
    return int(out.size() - from);
}

// Nearest hit along the ray, `distance` being in world units whatever the length of `direction`. A
// hit without a collider means nothing was found.
RaycastHit PhysicsWorld::raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask) const
{
    RaycastHit hit;
    const float len = glm::length(direction);
    // Written as negated comparisons so that NaN is turned away too.
    if (!(len > 0) || !(distance >= 0))
        return hit;
    const Vec2 dir = direction / len;
    // Box2D's ray cast does not report a shape that the ray starts in, so that case is tested
    // first. The hit is then at the origin, with the normal facing back along the ray.
    if (Collider* inside = overlapPoint(origin, mask)) {
        hit.collider = inside;
        hit.point = origin;
        hit.normal = -dir;
        return hit;
    }
    // Box2D needs a ray of some length; a shorter one has been answered by the point test above.
    if (distance < 1e-6f)
        return hit;

    struct Callback : b2RayCastCallback {
        LayerMask mask;
        float length;
        RaycastHit* hit;
        float ReportFixture(b2Fixture* f, const b2Vec2& point, const b2Vec2& normal, float fraction) override
        {
            Collider* c = colliderOf(f);
            if (!inMask(c, mask))
                return -1; // ignore this fixture, go on
            hit->collider = c;
            hit->point = detail::fromB2(point);
            hit->normal = detail::fromB2(normal);
            hit->distance = fraction * length;
            // Fixtures arrive in no fixed order. Returning the fraction cuts the ray there, so a
            // later report can only be nearer and may overwrite the hit. With a distance of 10, a
            // fraction of 0.25 is stored as 2.5.
            return fraction; // only nearer hits from now on
        }
    } cb;
    cb.mask = mask;
    cb.length = distance;
    cb.hit = &hit;
    world_->RayCast(&cb, toB2(origin), toB2(origin + dir * distance));
    return hit;
}

// Appends the shapes placed by their objects' current poses, so an object moved since the last
// step is drawn where it is now, not where its body still stands.
void PhysicsWorld::debugShapes(std::vector<DebugShape>& out) const
{
    for (const Collider* c : colliders_) {
        const Object& o = c->object();
        if (!o.activeInHierarchy())
            continue;
        DebugShape d = c->debugShape(detail::worldPose(o));
        d.trigger = c->isTrigger();
        // Also false for an enabled collider that waits for a switched-off Body2D.
        d.enabled = c->inWorld();
        out.push_back(d);
    }
}

} // namespace eng
