#pragma once
// The bats of the caves: a bat that flies between random points, the killable body of a shooting
// bat (whose death silences every shooting head for the rest of the program run, and nothing
// else), the shooting head, and a simpler bat that dies on a touch. Killing a bat earns achievement 1.
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Describe.h"

#include <vector>

namespace eng {
class Animator;
class BoxCollider;
class CircleCollider;
class SoundClip;
class SoundSource;
struct Prefab;
} // namespace eng

namespace game {

class ShowAchievement;

class BatMoving : public eng::Component {
    EMBER_COMPONENT(BatMoving)
public:
    float speed = 2; // units per second
    float starWaitTime = 0;
    std::vector<eng::Ref<eng::Object>> moveSpots;

    void onStart() override;
    void update() override;

    static void describe(eng::TypeBuilder<BatMoving>& t);

    int goal() const { return randomSpot; }

private:
    void pickSpot();

    float waitTime = 0;
    int randomSpot = 0;
};

// The part the two killable bats share: the touch zone, the death animation and the pop-up.
class KillableBat : public eng::Component {
public:
    eng::Ref<eng::Animator> anim; // trigger "Death"
    eng::Ref<ShowAchievement> Achievement;

    void onStart() override; // takes the object's own circle collider as the touch zone

protected:
    // Switches the touch zone off, fires "Death", plays "BatExplode" and earns achievement 1.
    void die();

    eng::Ref<eng::CircleCollider> coll;
    bool died = false; // this bat has died
};

class BatSide : public KillableBat {
    EMBER_COMPONENT(BatSide)
public:
    eng::Ref<eng::Object> Target; // the hero, whom the bat faces
    static bool Dead;             // a shooting bat has been killed in this program run
    eng::Asset<eng::SoundClip> BatFlyingClip;
    eng::Ref<eng::SoundSource> BatFlyingSource;

    void update() override;
    void onTriggerEnter(const eng::Contact& c) override;

    static void describe(eng::TypeBuilder<BatSide>& t);

private:
    bool SoundIsPlayed = true; // the wing sound's source starts by itself
};

class BatHeadRotate : public eng::Component {
    EMBER_COMPONENT(BatHeadRotate)
public:
    float speed = 5; // declared; nothing reads it
    eng::Ref<eng::Object> target;
    eng::Ref<eng::Object> player_go;
    eng::Ref<eng::BoxCollider> coll; // declared; nothing reads it
    eng::Asset<eng::SoundClip> BatShootingClip;
    eng::Ref<eng::SoundSource> BatShootingSource;
    eng::Asset<eng::Prefab> bullet;
    eng::Ref<eng::Animator> Attack; // trigger "Attack"
    bool canShoot = false;          // the hero is within the head's zone

    void onStart() override;
    void update() override;
    void onTriggerEnter(const eng::Contact& c) override;
    void onTriggerStay(const eng::Contact& c) override;
    void onTriggerExit(const eng::Contact& c) override;
    void onContactBegin(const eng::Contact& c) override;

    static void describe(eng::TypeBuilder<BatHeadRotate>& t);

private:
    void shoot();

    float fireRate = 7;
    double nextFire = 0;
};

// A bat that dies when the hero touches it.
class BatTrigger : public KillableBat {
    EMBER_COMPONENT(BatTrigger)
public:
    void onStart() override; // also takes the object's own animator
    void onTriggerEnter(const eng::Contact& c) override;

    static void describe(eng::TypeBuilder<BatTrigger>& t);
};

} // namespace game
