/*
 * Turns Box2D's begin and end callbacks, which arrive per fixture pair, into enter, stay and exit
 * events per collider pair. The callbacks only update pairs_ and queue events in pending_;
 * component handlers run later, from deliverPending and deliverStays, so they can change the
 * physics world outside Box2D's callbacks. Both delivery paths meet in deliverSide, which tells
 * one side's object and its body's object. Handlers can end pairs or remove colliders, so liveness
 * is checked again between calls.
 */
#include "engine/physics/detail/ContactTracker.h"

#include "engine/core/Contact.h"
#include "engine/core/Object.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider.h"

#include <algorithm>
#include <box2d/b2_contact.h>
#include <box2d/b2_fixture.h>

namespace eng::detail {
namespace {

Collider* colliderOf(const b2Fixture* f)
{
    return reinterpret_cast<Collider*>(const_cast<b2Fixture*>(f)->GetUserData().pointer);
}

} // namespace

ContactTracker::ContactTracker()
{
    // Room for a busy room's worth of contacts, so steady play does not grow the queues.
    pairs_.reserve(256);
    pending_.reserve(128);
    stays_.reserve(64);
}

// Matches the two colliders in either order, by linear search. The result points into pairs_, so
// adding or erasing a pair invalidates it.
const ContactTracker::Pair* ContactTracker::find(const Collider* a, const Collider* b) const
{
    for (const Pair& p : pairs_)
        if ((p.a == a && p.b == b) || (p.a == b && p.b == a))
            return &p;
    return nullptr;
}

ContactTracker::Pair* ContactTracker::find(const Collider* a, const Collider* b)
{
    return const_cast<Pair*>(std::as_const(*this).find(a, b));
}

// Goes by id, not by colliders: an overlap that ended and began again has a new id, so a stay
// collected for the old one is dropped.
bool ContactTracker::alive(uint64_t pairId) const
{
    return std::any_of(pairs_.begin(), pairs_.end(), [pairId](const Pair& p) { return p.id == pairId; });
}

void ContactTracker::BeginContact(b2Contact* contact)
{
    Collider* a = colliderOf(contact->GetFixtureA());
    Collider* b = colliderOf(contact->GetFixtureB());
    if (!a || !b || a == b)
        return;
    // Further fixtures of the same two colliders only raise the count. With 2 fixtures touching,
    // the first EndContact leaves 1 and stays silent; the second ends the pair.
    if (Pair* p = find(a, b)) {
        ++p->touching;
        return;
    }
    const bool trigger = contact->GetFixtureA()->IsSensor() || contact->GetFixtureB()->IsSensor();
    pairs_.push_back(Pair{a, b, 1, trigger, nextId_++, step_});
    Vec2 normal{0, 0}, point{0, 0};
    if (!trigger) {
        b2WorldManifold wm;
        contact->GetWorldManifold(&wm);
        const int n = contact->GetManifold()->pointCount;
        normal = Vec2(wm.normal.x, wm.normal.y);
        // Averages the manifold points: contacts at x = 1 and x = 3 give 0.5 + 1.5 = 2.
        for (int i = 0; i < n; ++i)
            point += Vec2(wm.points[i].x, wm.points[i].y) / float(n);
    }
    queue(trigger ? Kind::TriggerEnter : Kind::ContactBegin, a, b, normal, point);
}

void ContactTracker::EndContact(b2Contact* contact)
{
    Collider* a = colliderOf(contact->GetFixtureA());
    Collider* b = colliderOf(contact->GetFixtureB());
    Pair* p = find(a, b);
    if (!p || --p->touching > 0)
        return;
    const Kind kind = p->trigger ? Kind::TriggerExit : Kind::ContactEnd;
    Collider* first = p->a;
    Collider* second = p->b;
    // Erasing invalidates p, hence the copies above. It also keeps the remaining pairs in the
    // order they began, which the stays follow.
    pairs_.erase(pairs_.begin() + (p - pairs_.data()));
    queue(kind, first, second, Vec2(0), Vec2(0));
}

Object* ContactTracker::bodyObjectOf(const Collider& c)
{
    Body2D* body = c.attachedBody();
    return body ? &body->object() : nullptr;
}

void ContactTracker::queue(Kind kind, Collider* a, Collider* b, Vec2 normal, Vec2 point)
{
    // Only the event is dropped; pairs_ has already been updated by the caller.
    if (suppressed_)
        return;
    // The body objects are recorded now because a collider's attached body may differ by the time
    // of delivery.
    pending_.push_back(Event{kind, a, b, bodyObjectOf(*a), bodyObjectOf(*b), normal, point});
}

void ContactTracker::deliverPending()
{
    // A nested call leaves its events to the outer loop, which keeps them in order.
    if (delivering_)
        return;
    if (suppressed_) {
        pending_.clear();
        return;
    }
    delivering_ = true;
    // Handlers may queue more events (switching colliders off); the index loop reaches them too.
    for (size_t i = 0; i < pending_.size(); ++i) {
        // Taken out of the vector first, since a handler that queues an event may reallocate
        // pending_.
        Event e = std::move(pending_[i]);
        deliver(e);
    }
    pending_.clear();
    delivering_ = false;
}

void ContactTracker::deliverStays()
{
    if (suppressed_)
        return;
    stays_.clear();
    // A pair begun while step_ is 7 is skipped in that step, having had its enter, and qualifies
    // once step_ is 8. The snapshot lets handlers change pairs_ during delivery.
    for (const Pair& p : pairs_)
        if (p.trigger && p.sinceStep < step_)
            stays_.push_back(Stay{p.a, p.b, p.id});
    for (const Stay& s : stays_) {
        // A handler may have ended the overlap meanwhile (its exit was delivered then).
        if (!alive(s.pairId))
            continue;
        deliverSide(Kind::TriggerStay, *s.a, *s.b, bodyObjectOf(*s.a), Vec2(0), Vec2(0));
        // The first side's handlers may have ended the overlap, so the second side needs its own
        // check.
        if (alive(s.pairId))
            deliverSide(Kind::TriggerStay, *s.b, *s.a, bodyObjectOf(*s.b), Vec2(0), Vec2(0));
    }
    stays_.clear();
}

void ContactTracker::deliver(const Event& e)
{
    Collider* a = e.a.get();
    Collider* b = e.b.get();
    if (!a || !b)
        return;
    deliverSide(e.kind, *a, *b, e.bodyA.get(), e.normal, e.point);
    // Fetched again because the first side's handlers may have removed either collider.
    a = e.a.get();
    b = e.b.get();
    if (!a || !b)
        return;
    // The second side gets the opposite normal: (0, 1) becomes (0, -1).
    deliverSide(e.kind, *b, *a, e.bodyB.get(), -e.normal, e.point);
}

void ContactTracker::deliverSide(Kind kind, Collider& self, Collider& other, Object* bodyObject, Vec2 normal,
                                 Vec2 point)
{
    Contact c;
    c.self = &self;
    c.other = &other;
    c.otherObject = &other.object();
    c.normal = normal;
    c.point = point;
    Object& own = self.object();
    notify(own, kind, c);
    // Without the second test, a collider on its body's own object would hear the event twice.
    if (bodyObject && bodyObject != &own)
        notify(*bodyObject, kind, c);
}

bool ContactTracker::hears(const Object& o)
{
    if (!o.activeInHierarchy())
        return false;
    if (!o.isDestroying())
        return true;
    // Destruction was asked for: the object still works until it is torn down, which its physics
    // components notice first (its colliders and body are what make it a side of a contact).
    for (int i = 0; i < o.componentCount(); ++i) {
        const Component* comp = o.component(i);
        if (const auto* col = dynamic_cast<const Collider*>(comp); col && col->tornDown_)
            return false;
        if (const auto* body = dynamic_cast<const Body2D*>(comp); body && body->tornDown_)
            return false;
    }
    return true;
}

void ContactTracker::notify(Object& o, Kind kind, const Contact& c)
{
    // Only components that are switched on and have started hear it (a component never handles a
    // contact in a state its onStart has not set up); an object deactivated or torn down hears
    // nothing more.
    for (int i = 0; i < o.componentCount(); ++i) {
        // Asked before each component, since the previous handler may have deactivated or torn
        // down the object.
        if (!hears(o))
            return;
        Component* comp = o.component(i);
        if (!comp->enabled() || !comp->hasStarted())
            continue;
        switch (kind) {
        case Kind::TriggerEnter:
            comp->onTriggerEnter(c);
            break;
        case Kind::TriggerStay:
            comp->onTriggerStay(c);
            break;
        case Kind::TriggerExit:
            comp->onTriggerExit(c);
            break;
        case Kind::ContactBegin:
            comp->onContactBegin(c);
            break;
        case Kind::ContactEnd:
            comp->onContactEnd(c);
            break;
        }
    }
}

bool ContactTracker::isTouching(const Collider& a, const Collider& b) const
{
    return find(&a, &b) != nullptr;
}

bool ContactTracker::isTouchingLayers(const Collider& c, LayerMask mask) const
{
    for (const Pair& p : pairs_) {
        // Picks the partner when c is on either side of the pair, or null when c is not part of
        // it.
        const Collider* other = p.a == &c ? p.b : p.b == &c ? p.a : nullptr;
        if (other && mask.contains(other->object().layer()))
            return true;
    }
    return false;
}

} // namespace eng::detail
