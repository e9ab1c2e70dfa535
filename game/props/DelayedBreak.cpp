#include "game/props/DelayedBreak.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/audio/SoundCatalogue.h"
#include "game/menu/EarnAchievement.h"
#include "game/menu/ShowAchievement.h"
#include "game/world/ProgressKeys.h"

namespace game {
namespace {

constexpr double kBreakDelay = 2.2; // seconds on the prop before it gives way
constexpr float kFallTime = 2.0f;   // a broken branch or hand is gone after its fall

bool isHero(const eng::Contact& c)
{
    return c.otherObject && c.otherObject->compareTag("Player");
}

void fire(const eng::Ref<eng::Animator>& anim, const char* trigger)
{
    if (eng::Animator* a = anim.get())
        a->setTrigger(trigger);
}

// A solid contact began: when it is the hero landing on a prop it is not yet on, fires the landing
// clip and marks it on. True when a new count starts.
bool landOn(const eng::Contact& c, bool& onIt, const eng::Ref<eng::Animator>& anim, const char* trigger)
{
    if (!isHero(c) || onIt)
        return false;
    fire(anim, trigger);
    onIt = true;
    return true;
}

void leave(const eng::Contact& c, bool& onIt)
{
    if (isHero(c) && onIt)
        onIt = false;
}

// One landing's count on a branch or the robot hand: if the hero is still on it when the wait ends,
// it breaks, and is gone once it has fallen, so that its room streaming out and back does not make
// it whole again.
eng::Routine breakAndFall(eng::Component& prop, const bool& onIt, const eng::Ref<eng::Animator>& anim)
{
    co_await eng::wait(kBreakDelay);
    if (!onIt)
        co_return;
    fire(anim, "Break");
    prop.scene().destroy(&prop.object(), kFallTime);
}

} // namespace

void BrokenTreeTrigger::describe(eng::TypeBuilder<BrokenTreeTrigger>& t)
{
    t.field("anim", &BrokenTreeTrigger::anim).field("OnTree", &BrokenTreeTrigger::OnTree);
    t.method("BreakTheTree", &BrokenTreeTrigger::BreakTheTree);
}

void BrokenTreeTrigger::onContactBegin(const eng::Contact& c)
{
    if (landOn(c, OnTree, anim, "PlayerOnTree"))
        startRoutine(BreakTheTree());
}

void BrokenTreeTrigger::onContactEnd(const eng::Contact& c)
{
    leave(c, OnTree);
}

eng::Routine BrokenTreeTrigger::BreakTheTree()
{
    return breakAndFall(*this, OnTree, anim);
}

void BreakRobotHand::describe(eng::TypeBuilder<BreakRobotHand>& t)
{
    t.field("anim", &BreakRobotHand::anim).field("OnHand", &BreakRobotHand::OnHand);
    t.field("Sounds", &BreakRobotHand::Sounds);
    t.method("BreakTheHand", &BreakRobotHand::BreakTheHand);
    t.method("BreakRobotHandStart", &BreakRobotHand::BreakRobotHandStart);
    t.method("BreakRobotHandEnd", &BreakRobotHand::BreakRobotHandEnd);
}

void BreakRobotHand::onStart()
{
    if (!Sounds)
        Sounds = scene().findObjectOfType<AudioManager>();
}

void BreakRobotHand::onContactBegin(const eng::Contact& c)
{
    if (landOn(c, OnHand, anim, "PlayerOnHand"))
        startRoutine(BreakTheHand());
}

void BreakRobotHand::onContactEnd(const eng::Contact& c)
{
    leave(c, OnHand);
}

eng::Routine BreakRobotHand::BreakTheHand()
{
    return breakAndFall(*this, OnHand, anim);
}

void BreakRobotHand::BreakRobotHandStart()
{
    if (AudioManager* a = Sounds.get())
        a->Play("BrokeRobotHand0");
}

void BreakRobotHand::BreakRobotHandEnd()
{
    if (AudioManager* a = Sounds.get())
        a->Play("BrokeRobotHand1");
}

void BrokenLevelArm::describe(eng::TypeBuilder<BrokenLevelArm>& t)
{
    t.field("anim", &BrokenLevelArm::anim).field("OnArm", &BrokenLevelArm::OnArm);
    t.field("sound", &BrokenLevelArm::sound).field("Achievement", &BrokenLevelArm::Achievement);
    t.method("BreakTheArm", &BrokenLevelArm::BreakTheArm);
}

void BrokenLevelArm::onStart()
{
    if (!sound)
        sound = scene().findObjectOfType<AudioManager>();
}

void BrokenLevelArm::onContactBegin(const eng::Contact& c)
{
    if (landOn(c, OnArm, anim, "PlayerOnArm"))
        startRoutine(BreakTheArm());
}

void BrokenLevelArm::onContactEnd(const eng::Contact& c)
{
    leave(c, OnArm);
}

eng::Routine BrokenLevelArm::BreakTheArm()
{
    co_await eng::wait(kBreakDelay);
    if (!OnArm)
        co_return;
    fire(anim, "Break");
    if (AudioManager* a = sound.get())
        a->Play("BrokeTree");
    set(prefs(), keys::AstralFree, 1);
    earnAchievement(scene(), 2, Achievement.get());
}

} // namespace game
