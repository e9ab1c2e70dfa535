#pragma once
// Turns Box2D's fixture contacts into collider events and delivers them to components.
//
// Box2D reports each touching pair of fixtures; a collider may have several fixtures (a capsule's
// pieces), so pairs are counted per pair of colliders: the first touching fixture pair begins the
// contact, the last one to part ends it. Events wait in a queue in the order they happened and are
// delivered outside Box2D's calls (the world is locked during a step). Each event goes to the
// components of both sides: the collider's object and, when different, its body's object.
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/Ref.h"

#include <box2d/b2_world_callbacks.h>
#include <cstdint>
#include <vector>

namespace eng {
class Collider;
class Object;
struct Contact;
} // namespace eng

namespace eng::detail {

class ContactTracker : public b2ContactListener {
public:
    ContactTracker();

    void BeginContact(b2Contact* contact) override;
    void EndContact(b2Contact* contact) override;

    // A physics step starts: overlaps that began before it hear stay events after it.
    void beginStep() { ++step_; }
    // Delivers the waiting events in the order they happened. Called again from inside a delivery
    // (a handler switched a collider off) it returns at once: the running delivery reaches the new
    // events after the ones already waiting.
    void deliverPending();
    // Trigger stay for every overlap that began before the current step and still goes on, in the
    // order the overlaps began.
    void deliverStays();
    // While suppressed, events are dropped (a scene being unloaded hears nothing of its own teardown).
    void setSuppressed(bool on) { suppressed_ = on; }
    bool suppressed() const { return suppressed_; }

    bool isTouching(const Collider& a, const Collider& b) const;
    bool isTouchingLayers(const Collider& c, LayerMask mask) const;
    int pairCount() const { return int(pairs_.size()); }

private:
    enum class Kind : uint8_t { TriggerEnter, TriggerStay, TriggerExit, ContactBegin, ContactEnd };
    struct Pair {
        Collider* a;
        Collider* b;
        int touching; // fixture pairs touching
        bool trigger;
        uint64_t id;
        uint32_t sinceStep; // the step in which it began
    };
    struct Event {
        Kind kind;
        Ref<Collider> a, b;
        Ref<Object> bodyA, bodyB; // the objects of the colliders' bodies, captured when it happened
        Vec2 normal{0, 0};        // from a toward b (solid begin only)
        Vec2 point{0, 0};
    };

    const Pair* find(const Collider* a, const Collider* b) const;
    Pair* find(const Collider* a, const Collider* b);
    bool alive(uint64_t pairId) const;
    void queue(Kind kind, Collider* a, Collider* b, Vec2 normal, Vec2 point);
    static Object* bodyObjectOf(const Collider& c);
    static void deliver(const Event& e);
    static void deliverSide(Kind kind, Collider& self, Collider& other, Object* bodyObject, Vec2 normal,
                            Vec2 point);
    static void notify(Object& o, Kind kind, const Contact& c);
    static bool hears(const Object& o);

    // Stays go from the pair list itself: colliders outlive their pairs (a collider's pairs end when
    // it leaves the world), and no object is freed while events are delivered.
    struct Stay {
        Collider* a;
        Collider* b;
        uint64_t pairId;
    };

    std::vector<Pair> pairs_; // in the order they began
    std::vector<Event> pending_;
    std::vector<Stay> stays_;
    uint64_t nextId_ = 1;
    uint32_t step_ = 0;
    bool delivering_ = false;
    bool suppressed_ = false;
};

} // namespace eng::detail
