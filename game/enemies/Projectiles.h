#pragma once
// The enemies' projectiles. Each aims once before its first frame, flies straight under its own
// body's velocity and removes itself after a short life or on a hit. What a projectile does to the
// hero is the hero's own contact handling, read from the projectile's tag.
#include "engine/core/Describe.h"

namespace eng {
class Animator;
class Body2D;
class Collider;
} // namespace eng

namespace game {

class AudioManager;

// Velocity `speed` from `from` toward `to` in x and y; zero when the points coincide.
eng::Vec2 aimVelocity(const eng::Vec3& from, const eng::Vec3& to, float speed);
// Turns `o` about the view axis so that its x axis points at `at`.
void faceTowards(eng::Object& o, const eng::Vec3& at);

// The boss's bullet: flies at the aim point its creator gives (or at the hero), bursts with a
// sound on the hero or on the boss room's special platforms, otherwise fades after a second.
class Shooting : public eng::Component {
    EMBER_COMPONENT(Shooting)
public:
    float speed = 5;              // world units per second
    eng::Ref<eng::Animator> anim; // triggers "Destroy", "End"
    eng::Ref<eng::Collider> coll;
    eng::Ref<eng::Object> bullet; // the sprite object that may be given a random spin
    eng::Ref<AudioManager> sound;
    bool RotatedBullets = false;

    // Aims at `Bspot` instead of the hero; only before the projectile's first frame.
    void GetBulletSpot(eng::Ref<eng::Object> Bspot) { BulletSpot = Bspot; }
    eng::Ref<eng::Object> BulletSpot;

    void onCreate() override;
    void onStart() override;
    void onTriggerEnter(const eng::Contact& c) override;
    eng::Routine EndBullet();

    static void describe(eng::TypeBuilder<Shooting>& t);

private:
    eng::Ref<eng::Body2D> rb;
    eng::Ref<eng::Object> target;
    eng::Ref<eng::Object> RotateToTarget;
    eng::Vec2 moveDirection{0, 0};
    bool hitted = false;
};

// A bullet that always flies at the hero; it fades a second after it is made and shortens its
// life when it touches the hero.
class ShootingV2 : public eng::Component {
    EMBER_COMPONENT(ShootingV2)
public:
    float speed = 15;
    eng::Ref<eng::Animator> anim; // trigger "End"

    void onStart() override;
    void onTriggerEnter(const eng::Contact& c) override;
    eng::Routine EndBullet();

    static void describe(eng::TypeBuilder<ShootingV2>& t);

private:
    eng::Ref<eng::Body2D> rb;
    eng::Ref<eng::Object> target;
    eng::Ref<eng::Object> RotateToTarget;
    eng::Vec2 moveDirection{0, 0};
};

// A shot that climbs and bursts on the first enemy it touches, standing still while it bursts.
class ShootScript : public eng::Component {
    EMBER_COMPONENT(ShootScript)
public:
    // Straight up: the shot leaves its maker's head and climbs past whatever is above it.
    static constexpr eng::Vec2 kLaunch{0, 20};

    float speed = 15; // declared; the launch is kLaunch
    eng::Ref<eng::Body2D> rb;
    eng::Ref<eng::Animator> anim; // trigger "Hit"
    eng::Ref<eng::Collider> coll;

    void onStart() override;
    void onTriggerEnter(const eng::Contact& c) override;
    eng::Routine EndBullet();

    static void describe(eng::TypeBuilder<ShootScript>& t);

private:
    eng::Ref<eng::Object> target;
    eng::Ref<eng::Object> RotateToTarget;
    eng::Vec2 moveDirection{0, 0};
    bool burst_ = false;
};

} // namespace game
