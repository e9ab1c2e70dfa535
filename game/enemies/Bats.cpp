#include "game/enemies/Bats.h"

#include "engine/anim/Animator.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CircleCollider.h"
#include "game/audio/SoundCatalogue.h"
#include "game/enemies/MoveTowards.h"
#include "game/menu/EarnAchievement.h"
#include "game/menu/ShowAchievement.h"

namespace game {

// Shared by all instances: BatSide sets it, and BatHeadRotate and BatTrigger read it too.
bool BatSide::Dead = false;

namespace {

// A static member outlives the objects of a scene, so a reset to false is registered for it.
const bool kFlagsRegistered = eng::StaticState::add([] { BatSide::Dead = false; });

constexpr float kBatRemoval = 0.8f; // seconds from a shooting bat's death to its removal
constexpr float kShotDrop = 0.5f;   // the bullet leaves this far below the head
constexpr float kAttackLull = 1;    // seconds before a shot in which the attack is left alone

} // namespace

// --- BatMoving ---

void BatMoving::describe(eng::TypeBuilder<BatMoving>& t)
{
    t.field("speed", &BatMoving::speed)
        .field("starWaitTime", &BatMoving::starWaitTime)
        .field("moveSpots", &BatMoving::moveSpots);
}

void BatMoving::onStart()
{
    waitTime = starWaitTime;
    pickSpot();
}

// With no spots the index is 0, which update rejects because 0 >= 0, so the bat stays where it is.
void BatMoving::pickSpot()
{
    randomSpot = moveSpots.empty() ? 0 : random().range(0, int(moveSpots.size()));
}

void BatMoving::update()
{
    if (size_t(randomSpot) >= moveSpots.size())
        return;
    eng::Object* goal = moveSpots[size_t(randomSpot)].get();
    if (!goal)
        return;
    moveTowards(object(), goal->position(), speed * time().deltaTime());
    if (!arrived(object(), goal->position()))
        return;
    // The wait runs down only while the bat is at its spot. With a wait of 1 s and frames of 0.25
    // s, four frames bring it to 0 and the fifth picks the next spot, which may be the same one
    // and then costs another full wait.
    if (waitTime <= 0) {
        pickSpot();
        waitTime = starWaitTime;
    } else {
        waitTime -= time().deltaTime();
    }
}

// --- KillableBat ---

void KillableBat::onStart()
{
    coll = object().getComponent<eng::CircleCollider>();
}

void KillableBat::die()
{
    died = true;
    if (eng::CircleCollider* zone = coll.get())
        zone->setEnabled(false);
    if (eng::Animator* a = anim.get())
        a->setTrigger("Death");
    if (AudioManager* audio = scene().findObjectOfType<AudioManager>())
        audio->Play("BatExplode");
    earnAchievement(scene(), 1, Achievement.get());
}

// --- BatSide ---

void BatSide::describe(eng::TypeBuilder<BatSide>& t)
{
    t.field("Target", &BatSide::Target)
        .field("anim", &BatSide::anim)
        .field("BatFlyingClip", &BatSide::BatFlyingClip)
        .field("BatFlyingSource", &BatSide::BatFlyingSource)
        .field("coll", &BatSide::coll)
        .field("Achievement", &BatSide::Achievement);
}

void BatSide::update()
{
    if (const eng::Object* hero = Target.get()) {
        const float heroX = hero->position().x, x = object().position().x;
        eng::Vec3 scale = object().localScale();
        // At equal x neither branch applies and the bat keeps the side it was facing.
        if (heroX < x)
            scale.x = -1;
        else if (heroX > x)
            scale.x = 1;
        object().setLocalScale(scale);
    }
    eng::SoundSource* wings = BatFlyingSource.get();
    // SoundIsPlayed remembers the last state, so the wings are started once when time begins to
    // run, not every frame; a time scale of 0 stops them and clears it for the next start.
    if (time().timeScale() != 0) {
        if (!SoundIsPlayed && wings)
            wings->play();
        SoundIsPlayed = true;
    } else {
        if (wings)
            wings->stop();
        SoundIsPlayed = false;
    }
}

void BatSide::onTriggerEnter(const eng::Contact& c)
{
    // Each bat dies once by its own flag; the class-wide one only silences the shooting heads, so
    // one kill never keeps another bat alive nor withholds the achievement.
    if (c.otherTag() != "Player" || died)
        return;
    Dead = true;
    scene().destroy(&object(), kBatRemoval);
    die();
}

// --- BatHeadRotate ---

void BatHeadRotate::describe(eng::TypeBuilder<BatHeadRotate>& t)
{
    t.field("speed", &BatHeadRotate::speed)
        .field("target", &BatHeadRotate::target)
        .field("player_go", &BatHeadRotate::player_go)
        .field("coll", &BatHeadRotate::coll)
        .field("BatShootingClip", &BatHeadRotate::BatShootingClip)
        .field("BatShootingSource", &BatHeadRotate::BatShootingSource)
        .field("bullet", &BatHeadRotate::bullet)
        .field("Attack", &BatHeadRotate::Attack)
        .field("canShoot", &BatHeadRotate::canShoot);
}

void BatHeadRotate::onStart()
{
    if (eng::SoundSource* source = BatShootingSource.get())
        source->setClip(BatShootingClip);
    fireRate = 7;
    // The first shot is due at once: it leaves on the first update after this moment in which
    // canShoot is set.
    nextFire = time().time();
}

void BatHeadRotate::onTriggerEnter(const eng::Contact& c)
{
    if (c.otherTag() == "Player")
        canShoot = true;
}

void BatHeadRotate::onTriggerStay(const eng::Contact& c)
{
    // Sets the flag again for as long as the hero stays inside, so a clear by onTriggerExit lasts
    // only until the next such report.
    if (c.otherTag() == "Player")
        canShoot = true;
}

void BatHeadRotate::onTriggerExit(const eng::Contact& c)
{
    if (c.otherTag() == "Player")
        canShoot = false;
}

void BatHeadRotate::onContactBegin(const eng::Contact& c)
{
    if (c.otherTag() == "Player")
        canShoot = true;
}

void BatHeadRotate::update()
{
    if (BatSide::Dead || !canShoot)
        return;
    // The hero is searched for only while no target is held, which spares a tag search in each
    // frame.
    if (!target.get()) {
        player_go = scene().findWithTag("Player");
        target = player_go;
    }
    const double now = time().time();
    // After a shot at 10 s the next is due at 17 s: the trigger is set on each frame before 16 s,
    // left alone during the last second, and the shot follows after 17 s.
    if (now < nextFire - kAttackLull)
        if (eng::Animator* a = Attack.get())
            a->setTrigger("Attack");
    if (now > nextFire)
        shoot();
}

void BatHeadRotate::shoot()
{
    const eng::Vec3 here = object().position();
    if (bullet)
        eng::instantiate(scene(), *bullet, eng::Vec3(here.x, here.y - kShotDrop, here.z),
                         eng::Quat(1, 0, 0, 0));
    // Counted from the actual shot and not from the due time, so time spent with canShoot off does
    // not build up into a volley.
    nextFire = time().time() + fireRate;
    if (eng::SoundSource* source = BatShootingSource.get())
        source->play();
}

// --- BatTrigger ---

void BatTrigger::describe(eng::TypeBuilder<BatTrigger>& t)
{
    t.field("anim", &BatTrigger::anim).field("Achievement", &BatTrigger::Achievement);
}

void BatTrigger::onStart()
{
    // The base version fills coll, which die needs to switch the hit zone off, so this override
    // has to call it.
    KillableBat::onStart();
    anim = object().getComponent<eng::Animator>();
}

void BatTrigger::onTriggerEnter(const eng::Contact& c)
{
    if (c.otherTag() != "Player" || died)
        return;
    die();
}

} // namespace game
