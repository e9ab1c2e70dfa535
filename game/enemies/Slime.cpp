#include "game/enemies/Slime.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider.h"
#include "engine/platform/ProgressStore.h"
#include "game/audio/SoundCatalogue.h"
#include "game/menu/EarnAchievement.h"
#include "game/menu/ShowAchievement.h"
#include "game/world/ProgressKeys.h"

#include <algorithm>
#include <string>

namespace game {

namespace {
constexpr float kAttackLength = 4;     // seconds the suction zone stays open
constexpr float kStompZoneLife = 0.8f; // seconds from the stomp to the slime's removal
} // namespace

void DeadCollider::describe(eng::TypeBuilder<DeadCollider>& t)
{
    t.field("anim", &DeadCollider::anim)
        .field("Dead", &DeadCollider::Dead)
        .field("num", &DeadCollider::num)
        .field("Achievement", &DeadCollider::Achievement);
}

void DeadCollider::onTriggerEnter(const eng::Contact& c)
{
    if (c.otherTag() != "Player" || Dead)
        return;
    Dead = true;
    if (eng::Animator* a = anim.get())
        a->setTrigger("Dead");
    scene().destroy(&object(), kStompZoneLife);
    if (AudioManager* audio = scene().findObjectOfType<AudioManager>())
        audio->Play("SlimeExplode");
    prefs().setInt(keys::slimeDead(num), 1);
    if (get(prefs(), keys::SlimeDead[0]) == 1 && get(prefs(), keys::SlimeDead[1]) == 1)
        earnAchievement(scene(), 4, Achievement.get());
}

void SlimeAttack::describe(eng::TypeBuilder<SlimeAttack>& t)
{
    t.field("SwallowCol", &SlimeAttack::SwallowCol)
        .field("animSlime", &SlimeAttack::animSlime)
        .field("Force", &SlimeAttack::Force)
        .field("SwallowDust", &SlimeAttack::SwallowDust)
        .field("Dead", &SlimeAttack::Dead)
        .field("SlimeSwallowClip", &SlimeAttack::SlimeSwallowClip)
        .field("SlimeSwallowSource", &SlimeAttack::SlimeSwallowSource);
    t.method("StopAttack", &SlimeAttack::StopAttack);
}

// Setting nextFire to the current time makes the first attack open as soon as the clock moves past
// it, not after a full 10 s.
void SlimeAttack::onStart()
{
    if (eng::SoundSource* source = SlimeSwallowSource.get())
        source->setClip(SlimeSwallowClip);
    setDust(false);
    fireRate = 10;
    nextFire = time().time();
}

void SlimeAttack::onEnable()
{
    // An attack cut short by the room switching off ends when it would have ended.
    if (attacking_)
        startRoutine(StopAttack());
}

bool SlimeAttack::isDead() const
{
    const DeadCollider* zone = Dead.get();
    return zone && zone->Dead;
}

void SlimeAttack::setDust(bool on)
{
    if (eng::ParticleSystem* dust = SwallowDust.get())
        dust->setEmission(on);
}

void SlimeAttack::stopSound()
{
    if (eng::SoundSource* source = SlimeSwallowSource.get())
        source->stop();
}

void SlimeAttack::update()
{
    if (time().timeScale() == 0)
        stopSound();
    // An attack lasts 4 s of a 10 s cycle, so StopAttack is done before the next one opens. Keep
    // fireRate above kAttackLength, or an older routine would wake up and close a newer attack's
    // zone.
    if (time().time() > nextFire && !isDead()) {
        setDust(true);
        if (eng::Animator* a = animSlime.get()) {
            a->setBool("Attack", true);
            a->setTrigger("StartAttack");
        }
        if (eng::BoxCollider* zone = SwallowCol.get())
            zone->setEnabled(true);
        nextFire = time().time() + fireRate;
        if (eng::SoundSource* source = SlimeSwallowSource.get())
            source->play();
        // Must be set before the routine starts, since StopAttack works out its wait from it.
        attackEnds_ = time().time() + kAttackLength;
        startRoutine(StopAttack());
    }
    if (isDead())
        stopSound();
}

eng::Routine SlimeAttack::StopAttack()
{
    // Raised before the wait, the point where the routine can be cut off, so that onEnable can
    // tell an unfinished attack from a finished one.
    attacking_ = true;
    // Waits only for what is left: with an end time of 24, a restart at 22 waits 2 s, and one at
    // 30 gives -6, which is raised to 0 and closes the attack at once.
    co_await eng::wait(std::max(0.0, attackEnds_ - time().time()));
    stopSound();
    setDust(false);
    if (eng::Animator* a = animSlime.get())
        a->setBool("Attack", false);
    if (eng::BoxCollider* zone = SwallowCol.get())
        zone->setEnabled(false);
    attacking_ = false;
}

void SlimeAttack::onTriggerEnter(const eng::Contact& c)
{
    if (c.otherTag() == "Player" && c.otherObject)
        Player = c.otherObject->getComponent<eng::Body2D>();
}

// Does nothing until onTriggerEnter has found a hero with a Body2D, because Player is empty before
// that.
void SlimeAttack::onTriggerStay(const eng::Contact&)
{
    if (eng::Body2D* hero = Player.get())
        hero->addForce(eng::Vec2(float(Force), 0));
}

} // namespace game
