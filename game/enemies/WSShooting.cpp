#include "game/enemies/WSShooting.h"

#include "engine/anim/Animator.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/platform/ProgressStore.h"
#include "game/enemies/MoveTowards.h"
#include "game/enemies/SniperZones.h"
#include "game/menu/EarnAchievement.h"
#include "game/menu/ShowAchievement.h"
#include "game/world/ProgressKeys.h"

#include <algorithm>

namespace game {

bool PanicCollider::Panic = false;

namespace {

const bool kFlagsRegistered = eng::StaticState::add([] { PanicCollider::Panic = false; });

constexpr float kFirstRate = 10;    // the interval before the first drawn one
constexpr int kMinRate = 7;         // seconds between shots, drawn as a whole number...
constexpr int kMaxRate = 11;        // ...up to and including this one
constexpr float kAimTime = 4;       // seconds the crosshair is shown before a shot
constexpr float kFollowStep = 0.1f; // units per frame, whatever the frame's length
constexpr float kShotShown = 2;     // seconds the crosshair stays after a shot
constexpr int kMoveOff = 10;        // the crosshair restarts up to this far from the hero
constexpr float kFleeTime = 2;      // seconds from the panic to the sheep's leaving

void setActive(const eng::Ref<eng::Object>& o, bool on)
{
    if (eng::Object* p = o.get())
        p->setActive(on);
}

} // namespace

void WSShooting::describe(eng::TypeBuilder<WSShooting>& t)
{
    t.field("speed", &WSShooting::speed)
        .field("CrossHair", &WSShooting::CrossHair)
        .field("CrossAnim", &WSShooting::CrossAnim)
        .field("PanicSound", &WSShooting::PanicSound)
        .field("Achievement", &WSShooting::Achievement)
        .field("fireRate", &WSShooting::fireRate)
        .field("SheepAnim", &WSShooting::SheepAnim)
        .field("Attack", &WSShooting::Attack)
        .field("Panic", &WSShooting::Panic)
        .field("target", &WSShooting::target)
        .field("StartAttackOnBeginning", &WSShooting::StartAttackOnBeginning)
        .field("FollowPlayer", &WSShooting::FollowPlayer);
    t.method("CheckIfTimeToFire", &WSShooting::CheckIfTimeToFire)
        .method("StartPanic", &WSShooting::StartPanic)
        .method("EndBullet", &WSShooting::EndBullet)
        .method("SetFalseSheep", &WSShooting::SetFalseSheep);
}

void WSShooting::onStart()
{
    if (get(prefs(), keys::Panic) == 1)
        object().setActive(false);
    StartAttackOnBeginning = get(prefs(), keys::Attack);
    fireRate = kFirstRate;
    nextFire = time().time();
    target = scene().findWithTag("Player");
}

void WSShooting::onEnable()
{
    // A shot whose crosshair the room switch left frozen is moved off when it would have been.
    if (bulletPending_)
        startRoutine(EndBullet());
}

void WSShooting::update()
{
    if (AttackCollider::Attack || StartAttackOnBeginning == 1) {
        if (FollowPlayer)
            followHero();
        CheckIfTimeToFire();
        if (!AttackCollider::Attack)
            setActive(CrossHair, false);
    } else {
        setActive(CrossHair, false);
    }
    if (PanicCollider::Panic) {
        set(prefs(), keys::Panic, 1);
        set(prefs(), keys::Attack, 0);
        StartAttackOnBeginning = 0;
        StartPanic();
    }
}

void WSShooting::followHero()
{
    // A fixed step per frame; none while the game is paused, so the sight does not creep up on
    // the hero behind the pause panel.
    eng::Object* sight = CrossHair.get();
    const eng::Object* hero = target.get();
    if (sight && hero && time().timeScale() != 0)
        moveTowards(*sight, hero->position(), kFollowStep);
}

void WSShooting::fireOnCrossHair(const char* trigger)
{
    // A hidden crosshair has nothing to show: its trigger would linger and fire at its next showing.
    const eng::Object* sight = CrossHair.get();
    if (eng::Animator* a = CrossAnim.get(); a && sight && sight->activeInHierarchy())
        a->setTrigger(trigger);
}

void WSShooting::CheckIfTimeToFire()
{
    const double now = time().time();
    if (now > nextFire && !Panic) {
        fireRate = float(random().range(kMinRate, kMaxRate + 1));
        FollowPlayer = false;
        nextFire = now + fireRate;
        fireOnCrossHair("Shoot");
        if (eng::Animator* sheep = SheepAnim.get())
            sheep->setTrigger("Shoot"); // the sheep's recoil, seen when its ledge is on screen
        bulletEnds_ = now + kShotShown;
        startRoutine(EndBullet());
    }
    if (now > nextFire - kAimTime) {
        FollowPlayer = true;
        setActive(CrossHair, true);
    }
}

eng::Routine WSShooting::EndBullet()
{
    bulletPending_ = true;
    co_await eng::wait(std::max(0.0, bulletEnds_ - time().time()));
    bulletPending_ = false;
    const int a = random().range(-kMoveOff, kMoveOff);
    const int b = random().range(-kMoveOff, kMoveOff);
    if (eng::Object* sight = CrossHair.get(); sight && target)
        sight->setPosition2D(eng::Vec2(target->position()) + eng::Vec2(float(a), float(b)));
    fireOnCrossHair("Idle");
    setActive(CrossHair, false);
}

void WSShooting::StartPanic()
{
    if (Panic)
        return;
    if (eng::Animator* a = SheepAnim.get())
        a->setTrigger("Panic");
    Panic = true;
    earnAchievement(scene(), 8, Achievement.get());
    startRoutine(SetFalseSheep());
}

eng::Routine WSShooting::SetFalseSheep()
{
    if (eng::SoundSource* s = PanicSound.get())
        s->play();
    co_await eng::wait(kFleeTime);
    object().setActive(false);
}

void PanicCollider::onTriggerEnter(const eng::Contact& c)
{
    if (c.otherTag() == "Player")
        Panic = true;
}

} // namespace game
