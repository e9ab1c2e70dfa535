#pragma once
// A rigid body on the 2D physics layer. The colliders of its object and of its children (down to the
// next Body2D) move with it.
//
// Units: world units, seconds, mass in kilograms; angles in degrees. Every setter works before the
// body exists (values are kept and applied when the component is enabled) and while it runs.
//
// Transform sync: before each physics step a body whose object's world pose was changed by code
// (directly or through a parent) is teleported there, keeping its velocity; after the step a
// kinematic or dynamic body writes its pose back to its object (through the parent's transform).
// Bodies that must meet static geometry or other kinematic bodies must be dynamic (gravity scale 0
// where they must not fall): Box2D never pairs two static or kinematic bodies, sensors included.
#include "engine/core/Describe.h"

namespace eng {

class PhysicsWorld;
namespace detail {
struct Host;
class ContactTracker;
} // namespace detail

enum class BodyType { Static, Kinematic, Dynamic };

template <> struct EnumNames<BodyType> {
    static constexpr std::pair<BodyType, const char*> names[] = {
        {BodyType::Static, "static"}, {BodyType::Kinematic, "kinematic"}, {BodyType::Dynamic, "dynamic"}};
};

// How addForce acts: a force changes the velocity by force × step / mass over the next physics step;
// an impulse changes it by impulse / mass at once.
enum class ForceMode { Force, Impulse };

class Body2D : public Component {
    EMBER_COMPONENT(Body2D)
public:
    BodyType bodyType() const { return type_; }
    void setBodyType(BodyType type);
    // Kilograms (above 0); set explicitly, not derived from the collider areas.
    float mass() const { return mass_; }
    void setMass(float kg);
    float gravityScale() const { return gravityScale_; }
    void setGravityScale(float scale);
    // Velocity loss per second (0: none).
    float linearDamping() const { return linearDamping_; }
    void setLinearDamping(float damping);
    float angularDamping() const { return angularDamping_; }
    void setAngularDamping(float damping);

    // Constraints. A frozen axis keeps its position exactly, whatever pushes the body; code may still
    // move the object there.
    bool freezeRotation() const { return freezeRotation_; }
    void setFreezeRotation(bool on);
    bool freezePositionX() const { return freezeX_; }
    void setFreezePositionX(bool on);
    bool freezePositionY() const { return freezeY_; }
    void setFreezePositionY(bool on);

    // World units per second; a frozen axis reads and stays 0.
    Vec2 velocity() const;
    void setVelocity(Vec2 v);
    // Degrees per second, counter-clockwise.
    float angularVelocity() const;
    void setAngularVelocity(float degreesPerSecond);

    // A force or impulse in world axes through the centre of mass; static and kinematic bodies ignore it.
    void addForce(Vec2 force, ForceMode mode = ForceMode::Force);
    // The same in the body's own axes (turned with the body).
    void addRelativeForce(Vec2 force, ForceMode mode = ForceMode::Force);

    // The body's world position and rotation as of the last step or teleport (the object's while the
    // body is out of the world).
    Vec2 position() const;
    float rotation() const;

    // Sleeping bodies cost nothing until something touches them or code moves or pushes them.
    void sleep();
    void wake();
    bool isAwake() const;
    // True while the body is in the world (its component enabled on an active object).
    bool isSimulated() const { return host_ != nullptr; }

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(TypeBuilder<Body2D>& t);

private:
    friend class PhysicsWorld;
    friend class detail::ContactTracker;
    void applyFreeze();

    PhysicsWorld* world_ = nullptr;
    detail::Host* host_ = nullptr;

    BodyType type_ = BodyType::Dynamic;
    float mass_ = 1;
    float gravityScale_ = 1;
    float linearDamping_ = 0;
    float angularDamping_ = 0.05f;
    bool freezeRotation_ = false;
    bool freezeX_ = false;
    bool freezeY_ = false;
    bool tornDown_ = false;     // switched off while its object is being destroyed
    bool asleep_ = false;       // sleep() asked for before the body existed
    Vec2 velocity_{0, 0};       // kept while out of the world
    float angularVelocity_ = 0; // degrees per second, kept while out of the world
    Vec2 pendingForce_{0, 0};   // forces added while out of the world, for the first step
};

} // namespace eng
