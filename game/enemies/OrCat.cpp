/*
 * Runs the ogre on two flags: while neither Dead nor Stay is set, update walks it between Spot1
 * and Spot2. Reaching a spot or touching the hero sets Stay, and the routines Go and EnableColl
 * clear it after their waits. Touching a hero who is off the ground also sets Dead, after which
 * update only drifts toward Spot3 until the timed removal. OrcSound is separate and turns
 * animation events into catalogue sounds.
 */
#include "game/enemies/OrCat.h"

#include "engine/anim/Animator.h"
#include "engine/assets/SceneLoader.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/SoundCatalogue.h"
#include "game/enemies/MoveTowards.h"
#include "game/menu/EarnAchievement.h"
#include "game/menu/ShowAchievement.h"
#include "game/player/Collision.h"
#include "game/world/ProgressKeys.h"

namespace game {

namespace {
constexpr float kDriftSpeed = 2;    // units per second toward Spot3 once dead
constexpr float kRemovalDelay = 2;  // seconds from the death to the group's removal
constexpr float kRecovery = 0.7f;   // seconds with the solid collider off after a contact
constexpr float kStrikeLife = 0.5f; // seconds the strike effect stays on the hero
constexpr float kShove = 100;
} // namespace

void OrCat::describe(eng::TypeBuilder<OrCat>& t)
{
    t.field("CoCat", &OrCat::CoCat)
        .field("anim", &OrCat::anim)
        .field("Player", &OrCat::Player)
        .field("col", &OrCat::col)
        .field("Dead", &OrCat::Dead)
        .field("cc", &OrCat::cc)
        .field("Explode", &OrCat::Explode)
        .field("side", &OrCat::side)
        .field("sr", &OrCat::sr)
        .field("speed", &OrCat::speed)
        .field("starWaitTime", &OrCat::starWaitTime)
        .field("Spot1", &OrCat::Spot1)
        .field("Spot2", &OrCat::Spot2)
        .field("Spot3", &OrCat::Spot3)
        .field("Sounds", &OrCat::Sounds)
        .field("OgrCat", &OrCat::OgrCat)
        .field("Achievement", &OrCat::Achievement);
    t.method("Go", &OrCat::Go).method("EnableColl", &OrCat::EnableColl);
}

void OrCat::onCreate()
{
    Stay = false;
    SpotPosition = Spot1;
    waitTime = starWaitTime;
    // The stored death hides the ogre as it is created, before it can patrol or be killed again.
    if (get(prefs(), keys::OgrDead) == 1)
        if (eng::Object* ogre = OgrCat.get())
            ogre->setActive(false);
}

void OrCat::onEnable()
{
    // Back from a room switched off: the animator starts over, and a pause or a recovery that
    // the switch cut short runs again from its start.
    isWalking = false;
    // These flags are set at a routine's start and cleared at its end, so one still set here means
    // the wait never finished. Without the restart Stay could remain set and the ogre would stand
    // still for good.
    if (pausing_)
        startRoutine(Go());
    if (recovering_)
        startRoutine(EnableColl());
}

void OrCat::setWalk(bool on)
{
    if (eng::Animator* a = anim.get())
        a->setBool("Walk", on);
}

void OrCat::update()
{
    if (!Dead && !Stay)
        patrol();
    if (Dead)
        drift();
}

void OrCat::patrol()
{
    eng::Object* goal = SpotPosition.get();
    if (!goal)
        return;
    moveTowards(object(), goal->position(), speed * time().deltaTime());
    // isWalking makes the animator call happen once per walk; Go and onEnable clear it so that the
    // next patrol step raises "Walk" again.
    if (!isWalking) {
        setWalk(true);
        isWalking = true;
    }
    if (!arrived(object(), goal->position()))
        return;
    if (goal == Spot1.get()) {
        // The side changes on arrival but the sprite turns only when Go ends, so during the pause
        // a shove already points along the coming walk.
        side = 1;
        SpotPosition = Spot2;
        setWalk(false);
        startRoutine(Go());
    } else if (goal == Spot2.get()) {
        side = -1;
        SpotPosition = Spot1;
        setWalk(false);
        startRoutine(Go());
    } else {
        setWalk(false);
    }
}

void OrCat::drift()
{
    // The strike is a trigger of the same name in our controller; a boolean one is lowered.
    if (eng::Animator* a = anim.get(); a && a->hasParameter("Attack", eng::AnimParamType::Bool))
        a->setBool("Attack", false);
    if (AudioManager* audio = Sounds.get()) {
        audio->Stop("OrcAttack");
        audio->Stop("OrcWalk");
    }
    // Repeated every frame because an EnableColl begun by the fatal contact switches the collider
    // on again after 0.7 s.
    if (eng::CapsuleCollider* solid = cc.get())
        solid->setEnabled(false);
    if (eng::Object* spot = Spot3.get())
        moveTowards(object(), spot->position(), kDriftSpeed * time().deltaTime());
    // drift runs every frame, so the flag keeps the removal to a single request. Without a group
    // the ogre removes just itself.
    if (!removalScheduled_) {
        removalScheduled_ = true;
        scene().destroy(CoCat.get() ? CoCat.get() : &object(), kRemovalDelay);
    }
}

eng::Routine OrCat::Go()
{
    pausing_ = true;
    Stay = true;
    // Whole seconds from 1 to 4, since the upper bound is not drawn.
    co_await eng::wait(random().range(1, 5));
    if (eng::SpriteRenderer* sprite = sr.get())
        sprite->flipX = side != 1;
    Stay = false;
    isWalking = false;
    pausing_ = false;
}

eng::Routine OrCat::EnableColl()
{
    recovering_ = true;
    co_await eng::wait(kRecovery);
    if (eng::CapsuleCollider* solid = cc.get())
        solid->setEnabled(true);
    Stay = false;
    recovering_ = false;
}

void OrCat::onTriggerEnter(const eng::Contact& c)
{
    // The object is dereferenced below, so a contact without one has to leave here.
    if (!c.otherObject || c.otherTag() != "Player")
        return;
    eng::Object& hero = *c.otherObject;
    if (eng::Animator* a = anim.get())
        a->setTrigger("Attack");
    // The effect is made with the hero as its parent, so it follows the hero until it is removed.
    if (Explode)
        if (eng::Object* strike =
                eng::instantiate(scene(), *Explode, hero.position(), eng::Quat(1, 0, 0, 0), &hero))
            scene().destroy(strike, kStrikeLife);
    Player = hero.getComponent<eng::Body2D>();
    col = hero.getComponent<Collision>();
    if (eng::CapsuleCollider* solid = cc.get())
        solid->setEnabled(false);
    Stay = true;
    startRoutine(EnableColl());

    const Collision* probe = col.get();
    // Only a hero in the air kills, and the hero must carry the Collision probe for that. The Dead
    // test keeps a later contact from storing the death and earning the achievement twice.
    if (probe && !probe->onGround && !Dead) {
        Dead = true;
        if (eng::Animator* a = anim.get())
            a->setTrigger("Dead");
        set(prefs(), keys::OgrDead, 1);
        earnAchievement(scene(), 7, Achievement.get());
    }
}

void OrCat::onTriggerStay(const eng::Contact& c)
{
    if (c.otherTag() != "Player")
        return;
    // Acts on each stay event, pushing up and along the walking direction: side -1 gives (-100,
    // 100).
    if (eng::Body2D* hero = Player.get())
        hero->addForce(eng::Vec2(float(side) * kShove, kShove));
}

void OrcSound::describe(eng::TypeBuilder<OrcSound>& t)
{
    t.field("audio", &OrcSound::audio);
    t.method("Step", &OrcSound::Step).method("Strike", &OrcSound::Strike);
}

// An assigned catalogue is kept. If none is found either, Step and Strike stay silent.
void OrcSound::onStart()
{
    if (!audio.get())
        audio = scene().findObjectOfType<AudioManager>();
}

void OrcSound::Step()
{
    if (AudioManager* a = audio.get())
        a->Play("OrcWalk");
}

void OrcSound::Strike()
{
    if (AudioManager* a = audio.get())
        a->Play("OrcAttack");
}

} // namespace game
