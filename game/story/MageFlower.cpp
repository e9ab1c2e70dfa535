/*
 * Plays the one-time handover of the flower and keeps its outcome in a progress key that both
 * components read. GoldenFlower reacts to a touch only while the key is 1, raises it to 2 at once,
 * then runs a timed routine that hides the flower and the mage. MageHouse reads the same key at
 * its own start and turns on the pair at the house.
 */
#include "game/story/MageFlower.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/menu/EarnAchievement.h"
#include "game/menu/ShowAchievement.h"
#include "game/world/ProgressKeys.h"

namespace game {

namespace {

constexpr int kCanTaken = 1, kFlowerWatered = 2;
constexpr float kBeforeGrab = 5.0f; // the flower glows, then the mage comes for it
constexpr float kGrabTime = 2.5f;   // and they are gone

void setActive(const eng::Ref<eng::Object>& o, bool on)
{
    if (eng::Object* obj = o.get())
        obj->setActive(on);
}

} // namespace

void GoldenFlower::describe(eng::TypeBuilder<GoldenFlower>& t)
{
    t.field("anim", &GoldenFlower::anim).field("Mage", &GoldenFlower::Mage);
    t.field("MageAnim", &GoldenFlower::MageAnim).field("MageFlower", &GoldenFlower::MageFlower);
    t.field("Achievement", &GoldenFlower::Achievement);
    t.method("MageGrabbing", &GoldenFlower::MageGrabbing);
}

void GoldenFlower::onStart()
{
    MageFlower = get(prefs(), keys::MageFlower);
    if (MageFlower == kFlowerWatered) {
        setActive(Mage, false);
        object().setActive(false);
    }
}

void GoldenFlower::onEnable()
{
    // Its room was switched off while the mage came for the flower: the visit starts again.
    if (grabbing_)
        startRoutine(MageGrabbing());
}

void GoldenFlower::onTriggerEnter(const eng::Contact& c)
{
    // Read again at the touch, as the key may have become 1 since onStart(); once it is 2, a
    // second touch is turned away below.
    MageFlower = get(prefs(), keys::MageFlower);
    if (!c.otherObject || !c.otherObject->compareTag("Player") || MageFlower != kCanTaken)
        return;
    if (eng::Animator* a = anim.get())
        a->setTrigger("ChangeColor");
    set(prefs(), keys::MageFlower, kFlowerWatered);
    grabbing_ = true;
    startRoutine(MageGrabbing());
}

eng::Routine GoldenFlower::MageGrabbing()
{
    earnAchievement(scene(), 6, Achievement.get());
    co_await eng::wait(kBeforeGrab);
    if (eng::Animator* a = MageAnim.get())
        a->setTrigger("MageGrabbing");
    co_await eng::wait(kGrabTime);
    // Cleared before the object goes off, so that a later onEnable() does not replay the scene;
    // the two waits add up to 5 + 2.5 = 7.5 s.
    grabbing_ = false;
    object().setActive(false);
    setActive(Mage, false);
}

void MageHouse::onStart()
{
    if (get(prefs(), keys::MageFlower) != kFlowerWatered)
        return;
    setActive(Mage, true);
    setActive(Flower, true);
}

} // namespace game
