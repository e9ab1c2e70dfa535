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

} // namespace

void BrokenTreeTrigger::describe(eng::TypeBuilder<BrokenTreeTrigger>& t)
{
    t.field("anim", &BrokenTreeTrigger::anim).field("OnTree", &BrokenTreeTrigger::OnTree);
    t.method("BreakTheTree", &BrokenTreeTrigger::BreakTheTree);
}

void BrokenTreeTrigger::onContactBegin(const eng::Contact& c)
{
    if (!isHero(c) || OnTree)
        return;
    fire(anim, "PlayerOnTree");
    OnTree = true;
    startRoutine(BreakTheTree());
}

void BrokenTreeTrigger::onContactEnd(const eng::Contact& c)
{
    if (isHero(c) && OnTree)
        OnTree = false;
}

eng::Routine BrokenTreeTrigger::BreakTheTree()
{
    co_await eng::wait(kBreakDelay);
    if (!OnTree)
        co_return;
    fire(anim, "Break");
    // Gone once it has fallen, so that its room streaming out and back does not make it whole again.
    scene().destroy(&object(), kFallTime);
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
    if (!isHero(c) || OnHand)
        return;
    fire(anim, "PlayerOnHand");
    OnHand = true;
    startRoutine(BreakTheHand());
}

void BreakRobotHand::onContactEnd(const eng::Contact& c)
{
    if (isHero(c) && OnHand)
        OnHand = false;
}

eng::Routine BreakRobotHand::BreakTheHand()
{
    co_await eng::wait(kBreakDelay);
    if (!OnHand)
        co_return;
    fire(anim, "Break");
    scene().destroy(&object(), kFallTime);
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
    if (!isHero(c) || OnArm)
        return;
    fire(anim, "PlayerOnArm");
    OnArm = true;
    startRoutine(BreakTheArm());
}

void BrokenLevelArm::onContactEnd(const eng::Contact& c)
{
    if (isHero(c) && OnArm)
        OnArm = false;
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
