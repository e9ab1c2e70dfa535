// The hero's contacts, damage and falls: what every tagged zone and solid does to the hero, hit
// points and death, knock-back, the stomp, and the stun after a hard landing.
#include "engine/core/Scene.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "engine/platform/ProgressStore.h"
#include "game/ads/ADSmanager.h"
#include "game/audio/SoundCatalogue.h"
#include "game/player/Collision.h"
#include "game/player/HealthBar.h"
#include "game/player/Movement.h"
#include "game/world/LevelManager.h"
#include "game/world/ProgressKeys.h"

#include <algorithm>

namespace game {

void Movement::hitReaction()
{
    trigger("Hitted");
    playSound("BulletHit");
    isHitted = true;
}

// Takes one hit point unless an earlier loss is still in its immune time: offhit is set here and
// cleared by DisOffHit after 2.5 seconds, so several hits within that window cost one point.
void Movement::hitPointLoss(bool stopTime)
{
    if (offhit)
        return;
    offhit = true;
    PlayerHP -= 1;
    // The dead flag keeps these steps from running again when later losses find the points already
    // at 0 or below.
    if (PlayerHP <= 0 && !dead) {
        Stunned = true;
        dead = true;
        trigger("Dead");
        if (LevelManager)
            LevelManager->Dead();
        if (stopTime)
            time().setTimeScale(0);
    }
    if (HPBar)
        HPBar->SetHealth(PlayerHP);
    startRoutine(DisOffHit());
}

void Movement::knockBack(float push, const eng::Contact& from)
{
    startRoutine(OffHitted());
    rb->setFreezeRotation(true);
    rb->setFreezePositionX(false);
    YForce = kBaseYForce;
    jumpForce = kRestLevel;
    rb->setVelocity(eng::Vec2(rb->velocity().x, 0));
    rb->setVelocity(rb->velocity() + eng::Vec2(0, kKnockLift));
    // The push points away from the centre of what hit (toward +x when the hero is straight above
    // or below it), so a hit never throws the hero into a bullet, through a shield or into the boss.
    if (from.other) {
        const float heroX = object().position().x, hitX = from.other->bounds().center().x;
        if (heroX < hitX)
            push = -push;
    }
    eng::Vec2 v = rb->velocity();
    float t = std::clamp(kKnockBlendRate * time().deltaTime(), 0.0f, 1.0f);
    rb->setVelocity(eng::Vec2(v.x + (push - v.x) * t, v.y));
}

void Movement::onTriggerEnter(const eng::Contact& c)
{
    if (!rb || !coll)
        return;
    const std::string& tag = c.otherTag();
    if (tag == "JumpBox")
        JumpBox = true;
    // A dead hero waits for the death screen: no hit, throw or stomp reaches it any more.
    if (dead && tag != "Slippery")
        return;
    if (tag == "Bullet") {
        hitReaction();
        HOHO = false;
        Sit = false;
        knockBack(kBulletPush, c);
    }
    if (tag == "BossBullet" || tag == "Shield") {
        hitReaction();
        hitPointLoss(false);
        HOHO = false;
        Sit = false;
        knockBack(kBulletPush, c);
    }
    if (tag == "OrCat" && !coll->onGround && !Attack) {
        Attack = true;
        startRoutine(AttackJump());
    }
    if (tag == "Laser" && coll->onGround) {
        hitReaction();
        hitPointLoss(true);
        knockBack(kLaserPush, c);
    }
    if ((tag == "OrCat" && coll->onGround) || tag == "SniperBullet") {
        rb->setVelocity(eng::Vec2(0, kThrowLift));
        if (PlayerCollider)
            PlayerCollider->setEnabled(false);
        trigger("Hitted");
        isHitted = true;
        startRoutine(OffHitted());
        startRoutine(DisableColl());
    }
    if (tag == "Enemy" && !coll->onGround && !Attack) {
        Attack = true;
        rb->setVelocity(eng::Vec2(0, kStompLift));
        startRoutine(AttackJump());
    }
    if (tag == "Slippery") {
        slippery = true;
        UnsavePlatform = true;
    }
}

void Movement::onTriggerExit(const eng::Contact& c)
{
    const std::string& tag = c.otherTag();
    // Off the ice, the hero may still stand on an unsafe solid.
    if (tag == "Slippery") {
        slippery = false;
        UnsavePlatform = unsafeContacts > 0;
    }
    if (tag == "JumpBox")
        JumpBox = false;
}

void Movement::onContactBegin(const eng::Contact& c)
{
    const std::string& tag = c.otherTag();
    if (tag == "PowerUpCrystal") {
        if (c.otherObject)
            c.otherObject->setActive(false);
        trigger("PowerUp");
        PowerUp = true;
        if (LevelManager)
            LevelManager->LevelCompleted();
    }
    if (tag == "Slippery")
        slippery = true;
    if (tag == "UnsavePlatform" || tag == "BossUnsavePlatform") {
        // Counted, not just flagged, so that onTriggerExit can tell whether an unsafe solid is
        // still touched when the ice ends.
        ++unsafeContacts;
        UnsavePlatform = true;
    }
}

void Movement::onContactEnd(const eng::Contact& c)
{
    const std::string& tag = c.otherTag();
    if (tag == "Slippery")
        slippery = false;
    if (tag == "UnsavePlatform" || tag == "BossUnsavePlatform") {
        // Kept at 0 or above: from -1, the next contact would count as 0 and look safe to
        // onTriggerExit.
        unsafeContacts = std::max(0, unsafeContacts - 1);
        UnsavePlatform = false;
    }
}

void Movement::hurtLanding()
{
    isFalling = false;
    trigger("Grounded");
    playSound("HurtLanding");
    FallHP -= 1;
    // Starting from 10, the tenth hard landing gets here; the count refills even without ShowADS.
    // PlayerHP is not touched by falls.
    if (FallHP <= 0) {
        if (ShowADS)
            ShowADS->PlayInterstitialAD();
        FallHP = 10;
    }
    set(prefs(), keys::Fail, get(prefs(), keys::Fail) + 1);
    Stunned = true;
    startRoutine(UnStun());
}

eng::Routine Movement::UnStun()
{
    co_await eng::wait(kStunTime);
    Stunned = false;
}

eng::Routine Movement::OffHitted()
{
    co_await eng::wait(kHitTime);
    isHitted = false;
}

eng::Routine Movement::DisOffHit()
{
    co_await eng::wait(kImmuneTime);
    offhit = false;
}

eng::Routine Movement::DisableColl()
{
    co_await eng::wait(kHitTime);
    if (PlayerCollider)
        PlayerCollider->setEnabled(true);
}

// The delayed part of a stomp. An Enemy stomp has already set the upward speed to 10, and this
// adds 10 to what remains after 0.2 seconds; for an OrCat it is the only lift. Attack clears after
// 0.7 seconds in total.
eng::Routine Movement::AttackJump()
{
    co_await eng::wait(kStompDelay);
    rb->setVelocity(rb->velocity() + eng::Vec2(0, kStompLift));
    playSound("HitEnemy");
    co_await eng::wait(kStompTime);
    Attack = false;
}

} // namespace game
