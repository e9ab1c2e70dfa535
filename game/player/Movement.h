#pragma once
// The hero's controller: walking, sliding on slippery floors, the charged jump and the two wall
// bounces, with the timed routines they start. Its public fields are the hero's state that other
// components read.
#include "engine/core/Describe.h"

namespace eng {
class Body2D;
class Animator;
class CapsuleCollider;
} // namespace eng

namespace game {

class Collision;
class AnimationScript;
class AudioManager;
class HealthBar;
class BetterJumping;
class LevelManager;
class ADSmanager;

class Movement : public eng::Component {
    EMBER_COMPONENT(Movement)
public:
    eng::Ref<eng::Body2D> rb;
    eng::Ref<AudioManager> Sounds;
    eng::Ref<game::LevelManager> LevelManager;
    eng::Ref<HealthBar> HPBar;
    eng::Ref<ADSmanager> ShowADS;
    float speed = 3;         // units per second at steering value 1
    float wallJumpLerp = 10; // kept for designers; nothing reads it
    float dashSpeed = 20;    // kept for designers; nothing reads it
    float jumpForce = 5;     // charge level: 5, +2 per step, fires at 35
    float XForce = 40;
    float YForce = 8;
    float DjumpForce = 0; // kept for designers; nothing reads it
    float XOn = 0;        // 1 directional jump, 0 straight
    int PlayerHP = 10;
    int FallHP = 10;
    bool canMove = false;
    bool wallJumped = false;
    bool wallhit = false;
    bool HOHO = false;
    bool Sit = false;
    bool GetThePower = true;
    bool Attack = false;
    bool borderJump = false;
    bool isHitted = false;
    bool PowerUp = false;
    bool slippery = false;
    static bool UnsavePlatform; // shared: the hero stands where saving is refused
    bool Stunned = false;
    bool JumpBox = false;
    int side = 1;
    eng::Ref<eng::CapsuleCollider> PlayerCollider;
    eng::Ref<eng::Object> Fire;
    eng::Ref<eng::Object> FireExplode;
    eng::Ref<eng::Object> JumpEffect;
    eng::Ref<eng::Object> FallEffect;
    bool JumpBDown = false;
    bool JumpBHold = false; // kept for designers; nothing reads it
    bool JumpBUp = false;
    float moveSpeed = 0;    // per second, toward a held touch direction
    float getBackSpeed = 0; // per second, back to 0 with no touch direction

    void onCreate() override;
    void update() override;

    void RightButton_Down() { rightPressed = true; }
    void RightButton_Up() { rightPressed = false; }
    void LeftButton_Down() { leftPressed = true; }
    void LeftButton_Up() { leftPressed = false; }
    void JumpButton_Down() { JumpBDown = true; }
    void JumpButton_Up();

    // Puts the hero at rest where it stands: no charge, bounce, fall, stun or knock-back, steering at
    // 0, body still, and none of its routines waiting. Hit points, fall count, death and the power-up
    // stay. For tools and tests that move the hero by hand; call it between frames.
    void resetMotion();

    void Walk(float speedValue);
    void SlipperyFloor(float value);
    void Jump(eng::Vec2 dir, int wall);
    void WallJump();
    void BorderJump();

    eng::Routine JumpForce();
    eng::Routine StopHoHOHo();
    eng::Routine DisableMovement(float time);
    eng::Routine OffWallHit();

    // Contacts, damage and falls.
    void onTriggerEnter(const eng::Contact& c) override;
    void onTriggerExit(const eng::Contact& c) override;
    void onContactBegin(const eng::Contact& c) override;
    void onContactEnd(const eng::Contact& c) override;
    eng::Routine UnStun();
    eng::Routine OffHitted();
    eng::Routine DisOffHit();
    eng::Routine AttackJump();
    eng::Routine DisableColl();

    bool rightPressed = false;
    bool leftPressed = false;

    bool isDead() const { return dead; }
    // Put back in the world from outside it: the flight that took it there ends without a landing.
    void endFlight() { isFalling = false; }

    static void describe(eng::TypeBuilder<Movement>& t);

private:
    // The rest values of a charge: the level, and the forces a tap jumps with.
    static constexpr float kRestLevel = 5;
    static constexpr float kBaseXForce = 40;
    static constexpr float kBaseYForce = 8;
    // Falls faster than this (units per second, downward) end in a hard landing.
    static constexpr float kHardFallSpeed = 18;
    // Vertical speeds beyond which the hero counts as rising or falling for its animation.
    static constexpr float kRisingSpeed = 2;
    static constexpr float kFallingSpeed = 2;
    // A steering value this close to 0 is 0.
    static constexpr float kSteeringRestBand = 0.01f;
    // Force per unit of steering along a slippery floor.
    static constexpr float kSlipperyPush = 2;
    // Knock-backs: the sideways push of each projectile, the lift, and the push's blend rate per
    // second; the hit reaction and the throw by a ground enemy last `kHitTime`.
    static constexpr float kBulletPush = 40;
    static constexpr float kLaserPush = 50;
    static constexpr float kKnockLift = 10;
    static constexpr float kKnockBlendRate = 8;
    static constexpr float kThrowLift = 5;
    static constexpr float kStompLift = 10;
    static constexpr double kHitTime = 0.5;
    static constexpr double kStunTime = 0.5;
    static constexpr double kImmuneTime = 2.5;
    static constexpr double kStompDelay = 0.2;
    static constexpr double kStompTime = 0.5;
    // Dust stands this far below the hero's origin (its feet are the capsule's round end).
    static constexpr float kDustDrop = 0.5f;

    // A charge climbs by `kChargeIncrement` every `kChargeStep` seconds; the flame shows from
    // `kFlameLevel` on.
    static constexpr double kChargeStep = 0.1;
    static constexpr float kChargeIncrement = 2;
    static constexpr float kFlameLevel = 10;
    // What a charge level does besides setting the forces.
    enum class ChargeCue { Sound, Burst, Release };
    struct ChargeLevel {
        int level;
        float xForce;
        float yForce;
        ChargeCue cue;
    };
    // Higher levels trade sideways force for height; the last one fires the jump by itself.
    static constexpr ChargeLevel kChargeLevels[] = {
        {11, 35, 10, ChargeCue::Sound}, {17, 30, 15, ChargeCue::Burst},   {23, 25, 20, ChargeCue::Burst},
        {29, 20, 26, ChargeCue::Burst}, {35, 20, 26, ChargeCue::Release},
    };
    // After a jump the hero counts as launched this long (walking blends instead of snapping).
    static constexpr double kLaunchTime = 0.2;
    // A bounce off a wall: its impulse (mass units), no control for a moment, and how long it lasts.
    static constexpr float kBounceImpulse = 6;
    static constexpr float kBounceLift = 1;
    static constexpr float kBounceNoControl = 0.1f;
    static constexpr double kBounceTime = 0.3;
    static constexpr float kWallDustOffset = 0.4f;

    // Which wall a bounce comes from: a wall of the ground layer or the shaft's border wall.
    enum class WallKind { Ground, Border };

    // Per-frame steps, in order.
    bool isFrozen() const;
    // Builds `inputValue` from the touch buttons or the axis; returns the frame's steering direction.
    float steer(float axis, float dt);
    void groundBranch();
    void airBranch();
    void watchVerticalSpeed();
    void faceWallsAndSlopes();
    void faceSteering(float d);

    void face(int newSide);
    void bounce(WallKind kind);
    void applyChargeLevel();
    void release(float x);
    void placeEffect(eng::Object* effect, eng::Vec3 at, float degrees);
    void playSound(const char* name);
    void stopSound(const char* name);
    void trigger(const char* name);
    void setConstraints(bool freezeX);
    // The landing that ends a fall faster than `kHardFallSpeed`.
    void hurtLanding();
    void hitReaction();
    // `stopTime`: a death also stops game time (lasers).
    void hitPointLoss(bool stopTime);
    // `from`: the contact of what hit; the push points away from its centre.
    void knockBack(float push, const eng::Contact& from);

    eng::Ref<Collision> coll;
    eng::Ref<AnimationScript> anim;
    eng::Ref<eng::Object> Bars;
    eng::Ref<eng::Animator> Explode;
    eng::Ref<BetterJumping> better;
    bool Fallen = false;
    bool offhit = false;
    bool dead = false;
    bool Fall = true;
    bool isFalling = false;
    eng::Vec3 prevPos{0, 0, 0};
    float highestPos = 0;
    float inputValue = 0;
    // The hero still touches the wall it last bounced off: the same touch gives no second bounce.
    bool wallTouchSpent = false;
    // Solids tagged as unsafe that the hero touches now (leaving ice must not make them safe).
    int unsafeContacts = 0;
};

} // namespace game
