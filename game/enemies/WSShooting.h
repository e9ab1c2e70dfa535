#pragma once
// The sheep sniper of the towers and its panic zone. While the sniper is engaged (the attack flag
// of its start zone, or the stored "Attack" key) its crosshair hunts the hero: shown 4 s before each
// shot and sliding toward the hero, frozen when the shot is fired, moved off and hidden 2 s after.
// Shots come every 7 to 11 s. The hero reaching the panic zone makes the sheep panic, play its panic
// sound, earn achievement 8 and leave for good ("Panic" 1 keeps it away at every later load).
#include "engine/core/Describe.h"

namespace eng {
class Animator;
class SoundSource;
} // namespace eng

namespace game {

class ShowAchievement;

class WSShooting : public eng::Component {
    EMBER_COMPONENT(WSShooting)
public:
    float speed = 20; // declared; nothing reads it
    eng::Ref<eng::Object> CrossHair;
    eng::Ref<eng::Animator> CrossAnim;     // triggers "Shoot" and "Idle"
    eng::Ref<eng::SoundSource> PanicSound; // played once when the sheep panics
    eng::Ref<ShowAchievement> Achievement;
    eng::Ref<eng::Animator> SheepAnim; // triggers "Panic" and "Shoot" (its recoil at each shot)
    bool Attack = false;               // declared; nothing reads it
    bool Panic = false;                // the sheep has panicked
    eng::Ref<eng::Object> target;      // the hero
    int StartAttackOnBeginning = 0;    // 1: engaged without its zone (the stored "Attack")
    bool FollowPlayer = false;         // the crosshair is sliding toward the hero

    void onStart() override;
    void onEnable() override;
    void update() override;

    void CheckIfTimeToFire();
    void StartPanic();
    eng::Routine EndBullet();
    eng::Routine SetFalseSheep();

    static void describe(eng::TypeBuilder<WSShooting>& t);

    double dueTime() const { return nextFire; }
    float interval() const { return fireRate; }

private:
    void followHero();
    void fireOnCrossHair(const char* trigger);

    float fireRate = 10;         // seconds drawn for the next shot
    double nextFire = 0;         // game-clock time of the next shot
    double bulletEnds_ = 0;      // when the last shot's crosshair is moved off
    bool bulletPending_ = false; // EndBullet is waiting: run it again if the room switch cut it
};

// The sheep's ledge: the hero entering it makes the sheep panic (a flag for the program run).
class PanicCollider : public eng::Component {
    EMBER_COMPONENT(PanicCollider)
public:
    static bool Panic;

    void onTriggerEnter(const eng::Contact& c) override;

    static void describe(eng::TypeBuilder<PanicCollider>&) {}
};

} // namespace game
