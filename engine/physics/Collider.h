#pragma once
// Base of BoxCollider, CircleCollider and CapsuleCollider: a shape on the physics layer of its object.
//
// Attachment: a collider belongs to the nearest Body2D on its own object or an ancestor, placed with
// its object's pose relative to that body (a child's local offset moves with the body). With no
// Body2D above it, it belongs to a static body that the world makes for its object. A collider whose
// nearest Body2D is switched off is out of the world until that body is switched on again.
//
// Known limit: the body is chosen when the collider is switched on, and again when a Body2D above it
// is switched on or removed or when its object leaves its body's subtree; a static collider whose
// object is re-parented below a Body2D stays static until it is switched off and on.
//
// Switching the collider off (enabled = false), deactivating or destroying its object takes it out of
// the world and ends its contacts with exit/end events, delivered at once (see PhysicsWorld).
// Setters work at any time, also before the collider is in the world; sizes are world units,
// scaled by the object's scale.
#include "engine/core/Describe.h"
#include "engine/core/Layers.h"
#include "engine/physics/DebugShape.h"
#include "engine/physics/detail/Pose2D.h"
#include "engine/physics/detail/ShapePart.h"

#include <array>
#include <string>

class b2Fixture;

namespace eng {

class PhysicsWorld;
class Body2D;
namespace detail {
struct Host;
class ContactTracker;
} // namespace detail

// A world-space axis-aligned box.
struct Bounds {
    Vec2 min{0, 0};
    Vec2 max{0, 0};
    Vec2 center() const { return (min + max) * 0.5f; }
    Vec2 size() const { return max - min; }
    bool contains(Vec2 p) const { return p.x >= min.x && p.x <= max.x && p.y >= min.y && p.y <= max.y; }
};

class Collider : public Component {
    EMBER_COMPONENT(Collider)
public:
    // A trigger reports enter/stay/exit and pushes nothing; a solid collider reports begin/end.
    bool isTrigger() const { return isTrigger_; }
    void setIsTrigger(bool on);
    // The shape's centre in the object's local space.
    Vec2 offset() const { return offset_; }
    void setOffset(Vec2 offset);
    // A material name of settings/physics.json; "" is the default material.
    const std::string& material() const { return material_; }
    void setMaterial(std::string name);

    // The shape's world box (Box2D's 0.01 skin around boxes not included).
    Bounds bounds() const;
    // The Body2D the collider is attached to; null for a static collider or one out of the world.
    Body2D* attachedBody() const;
    // True while the collider's shape is in the world (an active, enabled collider with a body).
    bool inWorld() const { return fixtureCount_ > 0; }
    // Touching `other` now (overlapping for triggers), as of the last physics step.
    bool isTouching(const Collider& other) const;
    // Touching any collider whose object is on one of the layers.
    bool isTouchingLayers(LayerMask mask) const;

    // The pieces of the shape, given the pose that maps the object's local space into the target space
    // (the body's, or the world). Returns the number written (1 to kMaxShapeParts).
    virtual int buildParts(const detail::Pose2D& frame, detail::ShapePart* out) const = 0;
    // The shape as the debug view draws it, given the object's world pose.
    virtual DebugShape debugShape(const detail::Pose2D& world) const = 0;

    void onCreate() override;
    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(TypeBuilder<Collider>& t);

protected:
    // Derived setters call this after a change of the shape.
    void shapeChanged();

private:
    friend class PhysicsWorld;
    friend class detail::ContactTracker;
    PhysicsWorld* world_ = nullptr;
    detail::Host* host_ = nullptr;
    std::array<b2Fixture*, detail::kMaxShapeParts> fixtures_{};
    int fixtureCount_ = 0;
    int layer_ = -1;          // the layer in the fixtures' filter
    detail::Pose2D frame_;    // object space -> body space, as the fixtures were built
    bool wants_ = false;      // between onEnable and onDisable: the collider asks to be in the world
    bool syncQueued_ = false; // on the shared static body and listed for this step's sync
    bool materialWarned_ = false;
    bool tornDown_ = false; // switched off while its object is being destroyed

    bool isTrigger_ = false;
    Vec2 offset_{0, 0};
    std::string material_;
};

} // namespace eng
