#include "game/player/Movement.h"

#include "engine/anim/Animator.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/input/Input.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/audio/SoundCatalogue.h"
#include "game/player/AnimationScript.h"
#include "game/player/BetterJumping.h"
#include "game/player/Collision.h"
#include "game/player/HealthBar.h"
#include "game/ads/ADSmanager.h"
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
    t.field("Stunned", &Movement::Stunned).field("JumpBox", &Movement::JumpBox).field("side", &Movement::side);
    t.field("PlayerCollider", &Movement::PlayerCollider).field("Fire", &Movement::Fire);
    t.field("FireExplode", &Movement::FireExplode).field("JumpEffect", &Movement::JumpEffect);
    t.field("FallEffect", &Movement::FallEffect).field("JumpBDown", &Movement::JumpBDown);
    t.field("JumpBHold", &Movement::JumpBHold).field("JumpBUp", &Movement::JumpBUp);
    t.field("moveSpeed", &Movement::moveSpeed).field("getBackSpeed", &Movement::getBackSpeed);
    t.field("rightPressed", &Movement::rightPressed).field("leftPressed", &Movement::leftPressed);
    t.readOnly<float>("inputValue", [](const Movement& m) { return m.inputValue; });
    t.readOnly<bool>("isFalling", [](const Movement& m) { return m.isFalling; });
    t.method("RightButton_Down", &Movement::RightButton_Down).method("RightButton_Up", &Movement::RightButton_Up);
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

void Movement::update()
{
    // 1. Frozen.
    if (time().timeScale() == 0 || Stunned || dead || !coll || !rb) {
        canMove = false;
        return;
    }
    const float dt = time().deltaTime();
    // 2.
    const float H = input().getAxis("Horizontal");
    const float V = input().getAxis("Vertical");
    // 3. Steering value.
    float d;
    if (rightPressed) {
        d = leftPressed ? 0.0f : 1.0f;
        inputValue = std::clamp(inputValue + d * dt * moveSpeed, -1.0f, 1.0f);
    } else if (leftPressed) {
        d = -1;
        inputValue = std::clamp(inputValue + d * dt * moveSpeed, -1.0f, 1.0f);
    } else {
        d = H;
        if (std::fabs(inputValue) < 0.01f)
            inputValue = 0;
        else if (inputValue > 0)
            inputValue -= dt * getBackSpeed;
        else
            inputValue += dt * getBackSpeed;
    }
    // 4. Keyboard override.
    float speedValue = inputValue;
    if (input().getAxis("Horizontal") != 0) {
        inputValue = d;
        speedValue = d;
    }
    // 5 to 7.
    Walk(speedValue);
    if (anim)
        anim->SetHorizontalMovement(d, V, rb->velocity().x, rb->velocity().y);
    if (slippery)
        SlipperyFloor(inputValue);
    // 8.
    if (coll->onGround && !HOHO) {
        Fall = false;
        XForce = 40;
    }
    // 9. Ground branch.
    if (!PowerUp && coll->onGround) {
        object().setRotation(eng::Quat(1, 0, 0, 0));
        if (Fallen) {
            eng::Vec3 p = object().position();
            placeEffect(FallEffect.get(), {p.x, p.y - 0.5f, 0}, 0);
            playSound("Landing");
            Fallen = false;
        }
        Attack = false;
        canMove = true;
        wallJumped = false;
        Fall = false;
        if (better)
            better->setEnabled(true);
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
        const bool released = input().getButtonUp("Jump");
        const bool steering = input().getAxis("Horizontal") != 0;
        if ((released && steering) || (JumpBUp && (leftPressed || rightPressed)))
            release(1);
        if ((released && !steering) || (JumpBUp && !(leftPressed && rightPressed)))
            release(0);
    } else {
        Fallen = true;
        canMove = false;
    }
    // 10. Air branch.
    if (!coll->onGround && !wallJumped && !JumpBox) {
        setConstraints(false);
        if (coll->onWall) {
            wallJumped = true;
            wallhit = true;
            WallJump();
        }
        if (coll->onBorder) {
            wallJumped = true;
            wallhit = true;
            BorderJump();
        }
        jumpForce = 5;
        HOHO = false;
        Sit = false;
        if (Fire)
            Fire->setActive(false);
        stopSound("Charge");
    }
    // 11. Vertical speed.
    if (rb->velocity().y < -18)
        isFalling = true;
    if (rb->velocity().y < -2 && !Fall) {
        Fall = true;
        trigger("Fall");
    }
    if (rb->velocity().y > 2 && !Attack)
        trigger("Jump");
    // 12.
    if (coll->onGround && isFalling)
        hurtLanding();
    // 13. Facing against walls and slopes.
    if ((coll->onRightSide && coll->onCliff) || (coll->onRightSlippery && coll->onSlippery)) {
        side = 1;
        if (anim)
            anim->Flip(1);
    }
    if ((coll->onLeftSide && coll->onCliff) || (coll->onLeftSlippery && coll->onSlippery)) {
        side = -1;
        if (anim)
            anim->Flip(-1);
    }
    // 14. Facing by steering.
    if (coll->onGround) {
        if (d > 0) {
            side = 1;
            if (anim)
                anim->Flip(1);
        }
        if (d < 0) {
            side = -1;
            if (anim)
                anim->Flip(-1);
        }
    }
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
        eng::Vec2 dir = (a * float(side) + eng::Vec2(0, 1)) / 1.5f;
        Jump(dir, 0);
        canMove = false;
    }
    JumpBUp = false;
    JumpBDown = false;
}

void Movement::resetMotion()
{
    stopAllRoutines();
    jumpForce = 5;
    XForce = 40;
    YForce = 8;
    XOn = 0;
    canMove = false;
    wallJumped = wallhit = HOHO = Sit = Attack = borderJump = isHitted = false;
    GetThePower = true;
    Stunned = false;
    JumpBDown = JumpBUp = false;
    rightPressed = leftPressed = false;
    Fallen = isFalling = Fall = offhit = false;
    inputValue = 0;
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
    if (!canMove)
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
        rb->addForce(eng::Vec2(2 * value, 0), eng::ForceMode::Force);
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
    YForce = 8;
    jumpForce = 5;
    eng::Vec3 p = object().position();
    placeEffect(JumpEffect.get(), {p.x, p.y - 0.5f, 0}, 0);
}

eng::Routine Movement::JumpForce()
{
    co_await eng::wait(0.1);
    GetThePower = true;
    jumpForce += 2;
    if (Fire) {
        if (jumpForce < 10)
            Fire->setActive(false);
        if (jumpForce > 9)
            Fire->setActive(true);
    }
    const int level = int(jumpForce);
    switch (level) {
    case 11:
        XForce = 35;
        YForce = 10;
        playSound("Charge");
        break;
    case 17:
    case 23:
    case 29:
        XForce = level == 17 ? 30.0f : level == 23 ? 25.0f : 20.0f;
        YForce = level == 17 ? 15.0f : level == 23 ? 20.0f : 26.0f;
        if (Explode)
            Explode->setTrigger("Explode");
        break;
    case 35:
        XForce = 20;
        YForce = 26;
        JumpButton_Up();
        break;
    default: break;
    }
}

eng::Routine Movement::StopHoHOHo()
{
    co_await eng::wait(0.2);
    HOHO = false;
}

eng::Routine Movement::DisableMovement(float t)
{
    canMove = false;
    co_await eng::wait(t);
}

eng::Routine Movement::OffWallHit()
{
    co_await eng::wait(0.3);
    borderJump = false;
    wallhit = false;
    wallJumped = false;
}

void Movement::WallJump()
{
    if (!(wallJumped && wallhit && !coll->onSlippery && !JumpBox))
        return;
    side = coll->onRightSide ? 1 : -1;
    if (anim)
        anim->Flip(side);
    startRoutine(DisableMovement(0.1f));
    playSound("WallHit");
    borderJump = true;
    rb->addRelativeForce(eng::Vec2(6.0f * float(side), 1), eng::ForceMode::Impulse);
    eng::Vec3 p = object().position();
    placeEffect(FallEffect.get(), {p.x + (side == 1 ? -0.4f : 0.4f), p.y, 0}, side == 1 ? -90.0f : 90.0f);
    startRoutine(OffWallHit());
}

void Movement::BorderJump()
{
    if (!(wallJumped && wallhit && !coll->onSlippery))
        return;
    side = coll->onRightBorder ? 1 : -1;
    if (anim && !coll->onGround)
        anim->Flip(side);
    startRoutine(DisableMovement(0.1f));
    wallhit = false;
    playSound("WallHit");
    borderJump = true;
    rb->addRelativeForce(eng::Vec2(6.0f * float(side), 1), eng::ForceMode::Impulse);
    eng::Vec3 p = object().position();
    placeEffect(FallEffect.get(), {p.x + (side == 1 ? -0.4f : 0.4f), p.y, 0}, side == 1 ? -90.0f : 90.0f);
    startRoutine(OffWallHit());
}

} // namespace game
