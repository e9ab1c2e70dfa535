#pragma once
// The scene's 2D physics world (Box2D): bodies, colliders, contact events, queries and a debug view.
// Reach it with scene.system<PhysicsWorld>(); it is installed into every scene by the engine.
//
// Each physics step (FramePhase::Physics, after every component's physicsUpdate):
//  1. objects moved by code since the last step teleport their bodies (and wake what they touch);
//     layer changes and moved child colliders reach their fixtures;
//  2. one Box2D step of the fixed length, with fixed iteration counts (deterministic);
//  3. frozen axes are restored; kinematic and dynamic bodies write their pose to their objects;
//  4. contact events of the step in the order they happened: trigger enter/exit (either collider a
//     trigger) and solid contact begin/end; then trigger stay for every overlap that began in an
//     earlier step and still goes on, in the order the overlaps began. A step gives one pair of
//     colliders an enter or a stay, never both.
// Events go to every switched-on, started component of the collider's object and, when different, of
// its body's object, with Contact{self, other, otherObject, normal, point}. Stays go on while a body
// sleeps. Handlers may switch colliders, (de)activate, destroy, re-parent or create objects: nothing
// of that reaches Box2D while it runs. Box2D never pairs two bodies that are both static or
// kinematic, sensors included: what must meet static geometry needs a dynamic Body2D.
//
// Switching a collider or body off, deactivating or destroying its object ends its contacts at once:
// the exit/end events are delivered before the call that caused them returns (inside a delivery,
// right after the events already waiting). Both sides hear them, except an object that is inactive
// or torn down: once its onDisable ran it hears nothing more (an object whose destruction is only
// requested still hears until the end of the frame). During a scene unload nobody hears the old
// scene's teardown.
//
// Queries see the bodies as of the last step (or as created since): an object moved by code reaches
// its body at the next step, or at once through syncTransforms(). Queries include triggers.
#include "engine/core/Layers.h"
#include "engine/core/Math.h"
#include "engine/core/SceneSystem.h"
#include "engine/physics/DebugShape.h"
#include "engine/physics/PhysicsSettings.h"

#include <memory>
#include <vector>

class b2World;
class b2Body;
class b2Fixture;
class b2Shape;
struct b2Transform;

namespace eng {

class Object;
class TransformChanges;
class Collider;
class Body2D;
namespace detail {
struct Host;
struct Pose2D;
class ContactTracker;
} // namespace detail

struct RaycastHit {
    Collider* collider = nullptr;
    Vec2 point{0, 0};
    Vec2 normal{0, 0};  // the surface normal at the hit, pointing out of the collider
    float distance = 0; // from the origin; 0 when the ray starts inside the collider
    explicit operator bool() const { return collider != nullptr; }
};

class PhysicsWorld : public SceneSystem {
public:
    // Installed by installPhysics (engine/physics/PhysicsModule.h), which also names the scene's layers.
    // `changes` (the scene's) says which objects code moved, so only their static bodies are synced.
    PhysicsWorld(PhysicsSettings settings, TransformChanges& changes);
    ~PhysicsWorld() override;
    PhysicsWorld(const PhysicsWorld&) = delete;
    PhysicsWorld& operator=(const PhysicsWorld&) = delete;

    const PhysicsSettings& settings() const { return settings_; }
    // World units per second squared.
    Vec2 gravity() const;
    void setGravity(Vec2 g);
    bool layersCollide(int a, int b) const { return settings_.layersCollide(a, b); }

    // Queries against colliders whose object's layer is in `mask`, triggers included. The single
    // forms return the first collider found (no particular order); the All forms append each collider
    // once to `out` and return how many they appended.
    Collider* overlapPoint(Vec2 point, LayerMask mask = LayerMask::all()) const;
    Collider* overlapCircle(Vec2 center, float radius, LayerMask mask = LayerMask::all()) const;
    int overlapCircleAll(Vec2 center, float radius, LayerMask mask, std::vector<Collider*>& out) const;
    // Many small circles around one spot at the price of one search: `layers[i]` gets the layers of the
    // colliders circle i overlaps, so overlapCircle(centers[i], radii[i], mask) finds one exactly when
    // layers[i] shares a bit with `mask`.
    void overlapCircleLayers(const Vec2* centers, const float* radii, int count, LayerMask* layers) const;
    // A box of full `size`, turned by `angleDegrees` about its centre.
    Collider* overlapBox(Vec2 center, Vec2 size, float angleDegrees, LayerMask mask = LayerMask::all()) const;
    int overlapBoxAll(Vec2 center, Vec2 size, float angleDegrees, LayerMask mask,
                      std::vector<Collider*>& out) const;
    // The nearest collider along the ray within `distance` (a ray starting inside one hits it at 0).
    RaycastHit raycast(Vec2 origin, Vec2 direction, float distance, LayerMask mask = LayerMask::all()) const;

    // Moves every body whose object was moved by code to its object now (the step does it itself).
    void syncTransforms();
    // Every collider of an active object, enabled or not, in world coordinates (the F3 view).
    void debugShapes(std::vector<DebugShape>& out) const;

    // Numbers for tests and the benchmark (the shared static body counts while it holds colliders).
    int bodyCount() const;
    int touchingPairCount() const;

    void physicsStep(float dt) override;
    void beforeSceneUnload() override;

private:
    friend class Collider;
    friend class Body2D;
    class LayerFilter;

    // Colliders.
    void registerCollider(Collider& c);
    void unregisterCollider(Collider& c);
    void attachCollider(Collider& c, const Body2D* skip = nullptr);
    void detachCollider(Collider& c);
    void refreshShapes(Collider& c);   // size, offset or frame changed
    void rebuildFixtures(Collider& c); // trigger flag changed: its contacts start over
    void refreshMaterial(Collider& c);
    bool isTouching(const Collider& a, const Collider& b) const;
    bool isTouchingLayers(const Collider& c, LayerMask mask) const;
    // Bodies.
    void addBody(Body2D& b);
    void removeBody(Body2D& b);
    void bodyDestroyed(Body2D& b);
    void updateBody(Body2D& b); // type, constraints or mass changed
    void applyMass(detail::Host& h);

    Body2D* nearestBody(const Object& o, const Body2D* skip) const;
    detail::Host& staticHostFor(Object& o);
    void releaseHost(detail::Host* h);
    void reserveSpares();
    detail::Pose2D frameFor(const Collider& c, const detail::Host& h, Vec2 hostScale,
                            bool* below = nullptr) const;
    void createFixtures(Collider& c, detail::Host& h);
    void destroyFixtures(Collider& c);
    void makeFixtures(Collider& c);
    void dropFixtures(Collider& c);
    static int layerOf(const b2Fixture* f);
    void teleport(detail::Host& h, const detail::Pose2D& pose);
    // Wakes what the body touches and overlaps; with `only`, just what that collider's fixtures do.
    void wakeAround(b2Body* body, const Collider* only = nullptr);
    void syncHosts();
    void syncHost(detail::Host& h);
    void syncShared(Collider& c);
    void queueStatics(Object& moved);
    std::unique_ptr<detail::Host> newHost();
    void writeBack();
    // Box2D work first, events after: a batch delivers the events it raised when the outermost ends.
    void beginBatch() { ++batchDepth_; }
    void endBatch();

    template <class Visit>
    void queryShape(const b2Shape& probe, const b2Transform& xf, LayerMask mask, Visit visit) const;

    PhysicsSettings settings_;
    TransformChanges& changes_;
    std::unique_ptr<detail::ContactTracker> tracker_;
    std::unique_ptr<LayerFilter> filter_;
    std::unique_ptr<b2World> world_;
    std::vector<std::unique_ptr<detail::Host>> hosts_;      // in creation order: deterministic sync
    std::vector<detail::Host*> bodies_;                     // the hosts of Body2Ds, in creation order
    std::vector<std::unique_ptr<detail::Host>> spareHosts_; // released, kept for reuse
    std::vector<detail::Host*> movedStatics_;               // scratch: static bodies under moved objects
    std::unique_ptr<detail::Host> shared_;                  // the static objects' one body
    std::vector<Collider*> movedShared_;                    // scratch: its colliders under moved objects
    std::vector<Collider*> colliders_;                      // every created collider (the debug view)
    std::vector<detail::Host*> movers_;
    std::vector<Collider*> scratch_;
    int batchDepth_ = 0;
};

} // namespace eng
