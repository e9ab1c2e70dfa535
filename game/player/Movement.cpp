#include "game/player/Movement.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/input/Input.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/ads/ADSmanager.h"
#include "game/audio/SoundCatalogue.h"
#include "game/player/AnimationScript.h"
#include "game/player/BetterJumping.h"
#include "game/player/Collision.h"
#include "game/player/HealthBar.h"
#include "game/world/LevelManager.h"

#include <algorithm>
#include <cmath>

namespace game {

bool Movement::UnsavePlatform = false;
namespace {
const bool kFlagsRegistered = eng::StaticState::add([] { Movement::UnsavePlatform = false; });
} // namespace

void Movement::describe(eng::TypeBuilder<Movement>& t)
{
    t.field("Sounds", &Movement::Sounds).field("LevelManager", &Movement::LevelManager);
    t.field("HPBar", &Movement::HPBar).field("ShowADS", &Movement::ShowADS);
    t.field("speed", &Movement::speed).field("wallJumpLerp", &Movement::wallJumpLerp);
    t.field("dashSpeed", &Movement::dashSpeed).field("jumpForce", &Movement::jumpForce);
    t.field("XForce", &Movement::XForce).field("YForce", &Movement::YForce);
    t.field("DjumpForce", &Movement::DjumpForce).field("XOn", &Movement::XOn);
    t.field("PlayerHP", &Movement::PlayerHP).field("FallHP", &Movement::FallHP);
    t.field("canMove", &Movement::canMove).field("wallJumped", &Movement::wallJumped);
    t.field("wallhit", &Movement::wallhit).field("HOHO", &Movement::HOHO).field("Sit", &Movement::Sit);
    t.field("GetThePower", &Movement::GetThePower).field("Attack", &Movement::Attack);
    t.field("borderJump", &Movement::borderJump).field("isHitted", &Movement::isHitted);
    t.field("PowerUp", &Movement::PowerUp).field("slippery", &Movement::slippery);
    t.field("Stunned", &Movement::Stunned)
        .field("JumpBox", &Movement::JumpBox)
        .field("side", &Movement::side);
    t.field("PlayerCollider", &Movement::PlayerCollider).field("Fire", &Movement::Fire);
    t.field("FireExplode", &Movement::FireExplode).field("JumpEffect", &Movement::JumpEffect);
    t.field("FallEffect", &Movement::FallEffect).field("JumpBDown", &Movement::JumpBDown);
    t.field("JumpBHold", &Movement::JumpBHold).field("JumpBUp", &Movement::JumpBUp);
    t.field("moveSpeed", &Movement::moveSpeed).field("getBackSpeed", &Movement::getBackSpeed);
    t.field("rightPressed", &Movement::rightPressed).field("leftPressed", &Movement::leftPressed);
    t.readOnly<float>("inputValue", [](const Movement& m) { return m.inputValue; });
    t.readOnly<bool>("isFalling", [](const Movement& m) { return m.isFalling; });
    t.method("RightButton_Down", &Movement::RightButton_Down)
        .method("RightButton_Up", &Movement::RightButton_Up);
    t.method("LeftButton_Down", &Movement::LeftButton_Down).method("LeftButton_Up", &Movement::LeftButton_Up);
    t.method("JumpButton_Down", &Movement::JumpButton_Down).method("JumpButton_Up", &Movement::JumpButton_Up);
    t.method("WallJump", &Movement::WallJump).method("BorderJump", &Movement::BorderJump);
    t.method("JumpForce", &Movement::JumpForce).method("StopHoHOHo", &Movement::StopHoHOHo);
    t.method("DisableMovement", &Movement::DisableMovement).method("OffWallHit", &Movement::OffWallHit);
    t.method("UnStun", &Movement::UnStun).method("OffHitted", &Movement::OffHitted);
    t.method("DisOffHit", &Movement::DisOffHit).method("AttackJump", &Movement::AttackJump);
    t.method("DisableColl", &Movement::DisableColl);
    t.readOnly<bool>("dead", [](const Movement& m) { return m.dead; });
    t.readOnly<bool>("offhit", [](const Movement& m) { return m.offhit; });
}

void Movement::onCreate()
{
    dead = false;
    coll = object().getComponent<Collision>();
    rb = object().getComponent<eng::Body2D>();
    anim = object().getComponentInChildren<AnimationScript>(true);
    better = object().getComponent<BetterJumping>();
    if (FireExplode)
        Explode = FireExplode->getComponent<eng::Animator>();
    if (HPBar) {
        Bars = HPBar->object().parent();
        HPBar->MaxHealth(PlayerHP);
    }
    prevPos = object().position();
}

void Movement::JumpButton_Up()
{
    JumpBDown = false;
    if (Sit)
        JumpBUp = true;
}

void Movement::playSound(const char* name)
{
    if (Sounds)
        Sounds->Play(name);
}

void Movement::stopSound(const char* name)
{
    if (Sounds)
        Sounds->Stop(name);
}

void Movement::trigger(const char* name)
{
    if (anim)
        anim->SetTrigger(name);
}

void Movement::setConstraints(bool freezeX)
{
    rb->setFreezeRotation(true);
    rb->setFreezePositionX(freezeX);
}

void Movement::placeEffect(eng::Object* effect, eng::Vec3 at, float degrees)
{
    if (!effect)
        return;
    effect->setPosition(at);
    effect->setRotation(eng::rotationZ(degrees));
    if (auto* a = effect->getComponentInChildren<eng::Animator>())
        a->setTrigger("Start");
}

bool Movement::isFrozen() const
{
    return time().timeScale() == 0 || Stunned || dead || !coll || !rb;
}

void Movement::update()
{
    if (isFrozen()) {
        canMove = false;
        return;
    }
    // A jump let go while the hero was held (a portrait dialogue, a stun, a pause) was never seen as a
    // release: the crouch ends without a jump, so the hero is not left crouching with nothing held.
    if (Sit && !input().getButton("Jump") && !input().getButtonUp("Jump") && !JumpBDown && !JumpBUp)
        dropCharge();
    const float H = input().getAxis("Horizontal");
    const float V = input().getAxis("Vertical");
    const float d = steer(H, time().deltaTime());
    // A held key wins over the touch steering, at once and at full value.
    float speedValue = inputValue;
    if (H != 0) {
        inputValue = d;
        speedValue = d;
    }
    // Walking uses the `canMove` that the last frame (or a timed routine) left.
    Walk(speedValue);
    if (anim)
        anim->SetHorizontalMovement(d, V, rb->velocity().x, rb->velocity().y);
    if (slippery)
        SlipperyFloor(inputValue);
    // Outside a charge the jump's horizontal force is back at its base on every grounded frame.
    if (coll->onGround && !HOHO) {
        Fall = false;
        XForce = kBaseXForce;
    }
    if (!PowerUp && coll->onGround) {
        groundBranch();
    } else {
        Fallen = true;
        canMove = false;
    }
    if (!coll->onGround && !wallJumped && !JumpBox)
        airBranch();
    watchVerticalSpeed();
    if (coll->onGround && isFalling)
        hurtLanding();
    faceWallsAndSlopes();
    if (coll->onGround)
        faceSteering(d);
}

float Movement::steer(float axis, float dt)
{
    if (rightPressed || leftPressed) {
        const float d = rightPressed ? (leftPressed ? 0.0f : 1.0f) : -1.0f;
        inputValue = std::clamp(inputValue + d * dt * moveSpeed, -1.0f, 1.0f);
        return d;
    }
    // With no touch direction the value returns to 0. A step that would carry it past 0 ends at 0:
    // overshooting would leave it swinging around 0 for ever and the idle hero creeping.
    const float step = dt * getBackSpeed;
    if (std::fabs(inputValue) < kSteeringRestBand || std::fabs(inputValue) <= step)
        inputValue = 0;
    else
        inputValue -= std::copysign(step, inputValue);
    return axis;
}

void Movement::groundBranch()
{
    object().setRotation(eng::Quat(1, 0, 0, 0));
    if (Fallen) {
        eng::Vec3 p = object().position();
        placeEffect(FallEffect.get(), {p.x, p.y - kDustDrop, 0}, 0);
        playSound("Landing");
        Fallen = false;
    }
    Attack = false;
    canMove = true;
    wallJumped = false;
    wallTouchSpent = false;
    Fall = false;
    if (better)
        better->setEnabled(true);
    // Crouch and charge while the jump control is held.
    if (input().getButton("Jump") || JumpBDown) {
        canMove = false;
        HOHO = true;
        if (!slippery)
            setConstraints(true);
        if (!Sit) {
            Sit = true;
            trigger("SitDown");
        }
        if (GetThePower) {
            GetThePower = false;
            startRoutine(JumpForce());
        }
    }
    // A held key counts as a direction exactly like a touch direction button, also for the release
    // that the full charge makes by itself. A release clears `JumpBUp`, so at most one fires.
    const bool released = input().getButtonUp("Jump");
    const bool keyHeld = input().getAxis("Horizontal") != 0;
    if ((released && keyHeld) || (JumpBUp && (leftPressed || rightPressed || keyHeld)))
        release(1);
    if ((released && !keyHeld) || (JumpBUp && !(leftPressed && rightPressed)))
        release(0);
}

void Movement::airBranch()
{
    setConstraints(false);
    // A wall touch bounces once; the hero must leave the wall before it can bounce off it again.
    if (!coll->onWall && !coll->onBorder)
        wallTouchSpent = false;
    if (!wallTouchSpent) {
        if (coll->onWall) {
            wallJumped = true;
            wallhit = true;
            bounce(WallKind::Ground);
        }
        if (coll->onBorder) {
            wallJumped = true;
            wallhit = true;
            bounce(WallKind::Border);
        }
    }
    // A charge is never kept across a flight.
    jumpForce = kRestLevel;
    HOHO = false;
    Sit = false;
    if (Fire)
        Fire->setActive(false);
    stopSound("Charge");
}

void Movement::watchVerticalSpeed()
{
    const float vy = rb->velocity().y;
    // A hard landing is judged by the fall that ends in it: rising again (a knock-back, a stomp
    // bounce) ends the fall.
    if (vy < -kHardFallSpeed)
        isFalling = true;
    else if (vy > kRisingSpeed)
        isFalling = false;
    if (vy < -kFallingSpeed && !Fall) {
        Fall = true;
        trigger("Fall");
    }
    if (vy > kRisingSpeed && !Attack)
        trigger("Jump");
}

void Movement::faceWallsAndSlopes()
{
    if ((coll->onRightSide && coll->onCliff) || (coll->onRightSlippery && coll->onSlippery))
        face(1);
    if ((coll->onLeftSide && coll->onCliff) || (coll->onLeftSlippery && coll->onSlippery))
        face(-1);
}

void Movement::faceSteering(float d)
{
    if (d > 0)
        face(1);
    if (d < 0)
        face(-1);
}

void Movement::face(int newSide)
{
    side = newSide;
    if (anim)
        anim->Flip(side);
}

void Movement::release(float x)
{
    setConstraints(false);
    XOn = x;
    if (Fire)
        Fire->setActive(false);
    Sit = false;
    trigger("Jump");
    if (coll->onGround) {
        eng::Vec2 a = coll->onRightSide ? eng::Vec2(-1, 0) : eng::Vec2(1, 0);
        // Away from a wall on the right, else the way the hero faces; the sideways target scales by
        // dir.x, so a directional jump reaches two thirds of `XForce`.
        eng::Vec2 dir = (a * float(side) + eng::Vec2(0, 1)) / 1.5f;
        Jump(dir, 0);
        canMove = false;
    }
    JumpBUp = false;
    JumpBDown = false;
}

void Movement::dropCharge()
{
    setConstraints(false);
    if (Fire)
        Fire->setActive(false);
    stopSound("Charge");
    Sit = HOHO = false;
    jumpForce = kRestLevel;
    XForce = kBaseXForce;
    YForce = kBaseYForce;
    GetThePower = true;
}

void Movement::resetMotion()
{
    stopAllRoutines();
    jumpForce = kRestLevel;
    XForce = kBaseXForce;
    YForce = kBaseYForce;
    XOn = 0;
    canMove = false;
    wallJumped = wallhit = HOHO = Sit = Attack = borderJump = isHitted = false;
    GetThePower = true;
    Stunned = false;
    JumpBDown = JumpBUp = false;
    rightPressed = leftPressed = false;
    Fallen = isFalling = Fall = offhit = false;
    inputValue = 0;
    wallTouchSpent = false;
    if (Fire)
        Fire->setActive(false);
    stopSound("Charge");
    if (rb) {
        setConstraints(false);
        rb->setVelocity(eng::Vec2(0, 0));
    }
    if (PlayerCollider)
        PlayerCollider->setEnabled(true);
}

void Movement::Walk(float speedValue)
{
    // A knock-back owns the horizontal speed for as long as the hit reaction lasts.
    if (!canMove || isHitted)
        return;
    eng::Vec2 v = rb->velocity();
    eng::Vec2 target(speed * speedValue, v.y);
    if (wallJumped || HOHO || slippery) {
        float t = std::clamp(time().deltaTime(), 0.0f, 1.0f);
        rb->setVelocity(v + (target - v) * t);
    } else {
        rb->setVelocity(target);
    }
}

void Movement::SlipperyFloor(float value)
{
    if (canMove)
        rb->addForce(eng::Vec2(kSlipperyPush * value, 0), eng::ForceMode::Force);
}

void Movement::Jump(eng::Vec2 dir, int /*wall*/)
{
    stopSound("Charge");
    playSound("Jump");
    startRoutine(StopHoHOHo());
    JumpBUp = false;
    JumpBDown = false;
    rb->setVelocity(eng::Vec2(rb->velocity().x, 0) + eng::Vec2(0, YForce));
    trigger("Jump");
    float x;
    if (!JumpBox && coll->onCliff && coll->onRightSide)
        x = XForce * XOn;
    else if (!JumpBox && coll->onCliff && coll->onLeftSide)
        x = -(XForce * XOn);
    else if (JumpBox && coll->onRightSide)
        x = -(XForce * XOn * dir.x);
    else
        x = XForce * XOn * dir.x;
    eng::Vec2 v = rb->velocity();
    float t = std::clamp(YForce * time().fixedDeltaTime(), 0.0f, 1.0f);
    rb->setVelocity(eng::Vec2(v.x + (x - v.x) * t, v.y));
    if (Explode)
        Explode->setTrigger("End");
    if (Fire)
        Fire->setActive(false);
    YForce = kBaseYForce;
    jumpForce = kRestLevel;
    eng::Vec3 p = object().position();
    placeEffect(JumpEffect.get(), {p.x, p.y - kDustDrop, 0}, 0);
}

eng::Routine Movement::JumpForce()
{
    co_await eng::wait(kChargeStep);
    GetThePower = true;
    jumpForce += kChargeIncrement;
    if (Fire) {
        if (jumpForce < kFlameLevel)
            Fire->setActive(false);
        else
            Fire->setActive(true);
    }
    applyChargeLevel();
}

void Movement::applyChargeLevel()
{
    for (const ChargeLevel& c : kChargeLevels) {
        if (int(jumpForce) != c.level)
            continue;
        XForce = c.xForce;
        YForce = c.yForce;
        switch (c.cue) {
        case ChargeCue::Sound:
            playSound("Charge");
            break;
        case ChargeCue::Burst:
            if (Explode)
                Explode->setTrigger("Explode");
            break;
        case ChargeCue::Release:
            JumpButton_Up();
            break;
        }
    }
}

eng::Routine Movement::StopHoHOHo()
{
    co_await eng::wait(kLaunchTime);
    HOHO = false;
}

eng::Routine Movement::DisableMovement(float t)
{
    canMove = false;
    co_await eng::wait(t);
}

eng::Routine Movement::OffWallHit()
{
    co_await eng::wait(kBounceTime);
    borderJump = false;
    wallhit = false;
    wallJumped = false;
}

void Movement::WallJump()
{
    bounce(WallKind::Ground);
}

void Movement::BorderJump()
{
    bounce(WallKind::Border);
}

void Movement::bounce(WallKind kind)
{
    const bool border = kind == WallKind::Border;
    // Ice never bounces; inside a "JumpBox" only the border wall does.
    if (!wallJumped || !wallhit || coll->onSlippery || (!border && JumpBox))
        return;
    // +1 when the touched wall is on the hero's right.
    const int wallSide = border ? (coll->onRightBorder ? 1 : -1) : (coll->onRightSide ? 1 : -1);
    side = -wallSide;
    if (anim && (!border || !coll->onGround))
        anim->Flip(side);
    startRoutine(DisableMovement(kBounceNoControl));
    // The border bounce disarms at once; the wall bounce stays armed until `OffWallHit`.
    if (border)
        wallhit = false;
    playSound("WallHit");
    // The wall takes the speed the hero brought into it (the probe may feel the wall a frame before
    // the body meets it), so the impulse always sends the hero off the wall. A second wall touched in
    // the same frame keeps the first one's impulse: the two cancel.
    const eng::Vec2 v = rb->velocity();
    if (!borderJump && v.x * float(wallSide) > 0)
        rb->setVelocity(eng::Vec2(0, v.y));
    rb->addRelativeForce(eng::Vec2(-kBounceImpulse * float(wallSide), kBounceLift), eng::ForceMode::Impulse);
    borderJump = true;
    wallTouchSpent = true;
    // The puff stands against the wall and blows out of it, toward the hero.
    eng::Vec3 p = object().position();
    placeEffect(FallEffect.get(), {p.x + kWallDustOffset * float(wallSide), p.y, 0}, 90.0f * float(wallSide));
    startRoutine(OffWallHit());
}

} // namespace game
