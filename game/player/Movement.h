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
    float speed = 3;                 // units per second at steering value 1
    float wallJumpLerp = 10;         // kept for designers; nothing reads it
    float dashSpeed = 20;            // kept for designers; nothing reads it
    float jumpForce = 5;             // charge level: 5, +2 per step, fires at 35
    float XForce = 40;
    float YForce = 8;
    float DjumpForce = 0;            // kept for designers; nothing reads it
    float XOn = 0;                   // 1 directional jump, 0 straight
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
    static bool UnsavePlatform;      // shared: the hero stands where saving is refused
    bool Stunned = false;
    bool JumpBox = false;
    int side = 1;
    eng::Ref<eng::CapsuleCollider> PlayerCollider;
    eng::Ref<eng::Object> Fire;
    eng::Ref<eng::Object> FireExplode;
    eng::Ref<eng::Object> JumpEffect;
    eng::Ref<eng::Object> FallEffect;
    bool JumpBDown = false;
    bool JumpBHold = false;          // kept for designers; nothing reads it
    bool JumpBUp = false;
    float moveSpeed = 0;             // per second, toward a held touch direction
    float getBackSpeed = 0;          // per second, back to 0 with no touch direction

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

    static void describe(eng::TypeBuilder<Movement>& t);

private:
    void release(float x);
    void placeEffect(eng::Object* effect, eng::Vec3 at, float degrees);
    void playSound(const char* name);
    void stopSound(const char* name);
    void trigger(const char* name);
    void setConstraints(bool freezeX);
    // The landing after a fall faster than 18 units per second (frame step 12).
    void hurtLanding();
    void hitReaction();
    // `stopTime`: a death also stops game time (lasers).
    void hitPointLoss(bool stopTime);
    void knockBack(float push);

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
};

} // namespace game
