#pragma once
// A Box2D body and the scene object whose pose it follows: the body of a Body2D, or a static body the
// world made for the colliders of an object without one, or the world's one shared static body (no
// object: it stays at the origin and its colliders' shapes are in world space). Owned by the
// PhysicsWorld.
#include "engine/physics/detail/Pose2D.h"

#include <vector>

class b2Body;

namespace eng {
class Object;
class Body2D;
class Collider;
} // namespace eng

namespace eng::detail {

struct Host {
    b2Body* body = nullptr;
    Object* object = nullptr;         // null for the shared static body
    Body2D* component = nullptr;      // null for a static body made by the world
    std::vector<Collider*> colliders; // attached, in attachment order
    Pose2D synced;                    // the object's world pose when last synced with the body
    float frozenX = 0, frozenY = 0;   // positions kept by frozen axes during a step
    int depth = 0;                    // scratch: the object's depth in the tree
    bool queued = false;              // scratch: a static body listed for this step's sync
    bool shared = false;              // the world's shared static body

    // Back to a fresh host, keeping the list's capacity (hosts are reused).
    void reset()
    {
        std::vector<Collider*> list = std::move(colliders);
        list.clear();
        *this = Host();
        colliders = std::move(list);
    }
};

} // namespace eng::detail
