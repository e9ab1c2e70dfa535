/*
 * Moves three kinds of projectile by setting the body's velocity once in onStart, so that no
 * per-frame code is needed. Shooting and ShootingV2 take their direction from a target's position
 * at that moment and do not follow it later; ShootScript uses a fixed launch. Each then starts
 * EndBullet, which limits its life, while onTriggerEnter handles a hit. Shooting and ShootScript
 * record a hit in a flag, because a contact may come before onStart.
 */
#include "game/enemies/Projectiles.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/Collider.h"
#include "game/audio/SoundCatalogue.h"

#include <cmath>

namespace game {

namespace {

constexpr float kDegreesPerRadian = 57.29578f;

void fire(const eng::Ref<eng::Animator>& anim, const char* trigger)
{
    if (eng::Animator* a = anim.get())
        a->setTrigger(trigger);
}

} // namespace

eng::Vec2 aimVelocity(const eng::Vec3& from, const eng::Vec3& to, float speed)
{
    const eng::Vec2 d(to.x - from.x, to.y - from.y);
    const float length = std::sqrt(d.x * d.x + d.y * d.y);
    // Scales the offset to the wanted length: an offset of (3, 4) at speed 10 is multiplied by 10
    // / 5 and gives (6, 8). The test avoids dividing by zero when the points coincide.
    return length > 0 ? d * (speed / length) : eng::Vec2(0, 0);
}

void faceTowards(eng::Object& o, const eng::Vec3& at)
{
    const eng::Vec3 here = o.position();
    // atan2 copes with a target straight above, which gives 90 degrees; coinciding points give 0.
    o.setRotation(eng::rotationZ(std::atan2(at.y - here.y, at.x - here.x) * kDegreesPerRadian));
}

// --- Shooting ---

void Shooting::describe(eng::TypeBuilder<Shooting>& t)
{
    t.field("speed", &Shooting::speed)
        .field("anim", &Shooting::anim)
        .field("coll", &Shooting::coll)
        .field("bullet", &Shooting::bullet)
        .field("sound", &Shooting::sound)
        .field("RotatedBullets", &Shooting::RotatedBullets)
        .field("BulletSpot", &Shooting::BulletSpot);
    t.method("EndBullet", &Shooting::EndBullet);
}

void Shooting::onCreate()
{
    // Fetched at creation rather than in onStart, so that a contact before the first frame can
    // already stop the body.
    rb = object().getComponent<eng::Body2D>();
}

void Shooting::onStart()
{
    eng::Object* aim = BulletSpot.get();
    // An aim point given by the creator wins over the hero. With neither, the bullet stays in
    // place with zero velocity and still expires.
    if (!aim) {
        target = scene().findWithTag("Player");
        aim = target.get();
    }
    RotateToTarget = aim;
    const eng::Vec3 here = object().position();
    moveDirection = aim ? aimVelocity(here, aim->position(), speed) : eng::Vec2(0, 0);
    // A bullet made touching the hero may have burst already; it stays where it burst.
    if (eng::Body2D* body = rb.get(); body && !hitted)
        body->setVelocity(moveDirection);
    if (aim)
        faceTowards(object(), aim->position());
    // Spins only the sprite object, by a whole number of degrees, after the bullet itself has been
    // turned to its aim.
    if (RotatedBullets)
        if (eng::Object* sprite = bullet.get())
            sprite->setLocalRotation(eng::rotationZ(float(random().range(0, 360))));
    sound = scene().findObjectOfType<AudioManager>();
    startRoutine(EndBullet());
}

eng::Routine Shooting::EndBullet()
{
    co_await eng::wait(1);
    // A bullet that has hit is already due for removal and playing "Destroy", so "End" must not
    // interrupt it. One that misses keeps moving through its last half second: 1.5 s in all, or
    // 7.5 units at speed 5.
    if (!hitted) {
        fire(anim, "End");
        scene().destroy(&object(), 0.5f);
    }
}

void Shooting::onTriggerEnter(const eng::Contact& c)
{
    const std::string& tag = c.otherTag();
    if (tag != "Player" && tag != "BossUnsavePlatform")
        return;
    fire(anim, "Destroy");
    if (AudioManager* catalogue = sound.get())
        catalogue->Play("Explode");
    scene().destroy(&object(), 1);
    hitted = true;
    if (eng::Body2D* body = rb.get())
        body->setVelocity(eng::Vec2(0, 0));
    // The burst remains for a second, and with its zone off it cannot hit again.
    if (eng::Collider* zone = coll.get())
        zone->setEnabled(false);
}

// --- ShootingV2 ---

void ShootingV2::describe(eng::TypeBuilder<ShootingV2>& t)
{
    t.field("speed", &ShootingV2::speed).field("anim", &ShootingV2::anim);
    t.method("EndBullet", &ShootingV2::EndBullet);
}

void ShootingV2::onStart()
{
    rb = object().getComponent<eng::Body2D>();
    target = scene().findWithTag("Player");
    eng::Object* hero = target.get();
    moveDirection = hero ? aimVelocity(object().position(), hero->position(), speed) : eng::Vec2(0, 0);
    if (eng::Body2D* body = rb.get())
        body->setVelocity(moveDirection);
    RotateToTarget = target;
    if (hero)
        faceTowards(object(), hero->position());
    startRoutine(EndBullet());
}

// An untouched bullet lasts 2 s: one before "End" and one after.
eng::Routine ShootingV2::EndBullet()
{
    co_await eng::wait(1);
    fire(anim, "End");
    scene().destroy(&object(), 1);
}

void ShootingV2::onTriggerEnter(const eng::Contact& c)
{
    if (c.otherTag() != "Player")
        return;
    // The velocity is left alone, so the bullet flies on while "End" plays.
    fire(anim, "End");
    scene().destroy(&object(), 0.5f);
}

// --- ShootScript ---

void ShootScript::describe(eng::TypeBuilder<ShootScript>& t)
{
    t.field("speed", &ShootScript::speed)
        .field("rb", &ShootScript::rb)
        .field("anim", &ShootScript::anim)
        .field("coll", &ShootScript::coll);
    t.method("EndBullet", &ShootScript::EndBullet);
}

void ShootScript::onStart()
{
    // A shot that burst before its first frame must not be launched, or the burst would climb
    // away.
    if (eng::Body2D* body = rb.get(); body && !burst_)
        body->setVelocity(kLaunch);
    startRoutine(EndBullet());
}

eng::Routine ShootScript::EndBullet()
{
    // Untouched, the shot is removed 1.1 s after its start; a hit asks for removal after half a
    // second.
    co_await eng::wait(0.1);
    scene().destroy(&object(), 1);
}

void ShootScript::onTriggerEnter(const eng::Contact& c)
{
    if (c.otherTag() != "Enemy")
        return;
    fire(anim, "Hit");
    burst_ = true;
    scene().destroy(&object(), 0.5f);
    if (eng::Collider* zone = coll.get())
        zone->setEnabled(false);
    // The burst holds where it happened while "Hit" plays.
    if (eng::Body2D* body = rb.get()) {
        body->setVelocity(eng::Vec2(0, 0));
        // Zero velocity alone would not hold the burst, because gravity would pull it down again.
        body->setGravityScale(0);
    }
}

} // namespace game
