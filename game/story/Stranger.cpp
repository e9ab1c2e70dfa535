/*
 * Takes the stranger from stuck to working, with a progress key as the link between the two
 * components. StrangerStuck writes the key on the hero's touch and then leaves in a timed routine;
 * WorkingStranger reads it only when created, so the touch itself does not bring out a worker
 * already hidden. After that, update() counts down the working time, and StartRest() ends the rest
 * and sets the next countdown, the two sharing work and waitTime.
 */
#include "game/story/Stranger.h"

#include "engine/anim/Animator.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/physics/Collider.h"
#include "game/menu/EarnAchievement.h"
#include "game/menu/ShowAchievement.h"
#include "game/world/ProgressKeys.h"

namespace game {

namespace {

constexpr float kBeforeHit = 0.3f;  // from the touch to his startled jump
constexpr float kBeforeGone = 1.0f; // and from there until he is off
// Compared with waitTime, which keeps falling during a rest: a rest of at most 5 s brings it to
// about -5, so -15 is reached only if StartRest() did not finish in time.
constexpr float kRestartRest = -15; // a rest that has lasted this long is started again

void fire(const eng::Ref<eng::Animator>& a, std::string_view trigger)
{
    if (eng::Animator* animator = a.get())
        animator->setTrigger(trigger);
}

} // namespace

void StrangerStuck::describe(eng::TypeBuilder<StrangerStuck>& t)
{
    t.field("anim", &StrangerStuck::anim).field("Strangercollider", &StrangerStuck::Strangercollider);
    t.field("CheckPrefsOnCreate", &StrangerStuck::CheckPrefsOnCreate)
        .field("StrangerisFree", &StrangerStuck::StrangerisFree);
    t.field("Achievement", &StrangerStuck::Achievement);
    t.method("OffStranger", &StrangerStuck::OffStranger);
}

void StrangerStuck::onCreate()
{
    if (!CheckPrefsOnCreate)
        return;
    StrangerisFree = get(prefs(), keys::StrangerisFree);
    if (StrangerisFree == 1)
        object().setActive(false);
}

void StrangerStuck::onEnable()
{
    // His room was switched off before he was gone: he leaves when it comes back.
    if (leaving_)
        startRoutine(OffStranger());
}

void StrangerStuck::onTriggerEnter(const eng::Contact& c)
{
    if (!c.otherObject || !c.otherObject->compareTag("Player"))
        return;
    // With the zone off, a second touch cannot run this again during the 0.3 + 1.0 s he needs to
    // leave.
    if (eng::Collider* zone = Strangercollider.get())
        zone->setEnabled(false);
    StrangerisFree = 1;
    set(prefs(), keys::StrangerisFree, 1);
    earnAchievement(scene(), 3, Achievement.get());
    leaving_ = true;
    startRoutine(OffStranger());
}

eng::Routine StrangerStuck::OffStranger()
{
    co_await eng::wait(kBeforeHit);
    fire(anim, "Hitted");
    co_await eng::wait(kBeforeGone);
    // Lowered before the object goes off; otherwise the next onEnable() would start the leaving
    // again.
    leaving_ = false;
    object().setActive(false);
}

void WorkingStranger::describe(eng::TypeBuilder<WorkingStranger>& t)
{
    t.field("anim", &WorkingStranger::anim).field("HammerHitClip", &WorkingStranger::HammerHitClip);
    t.field("HammerHitSource", &WorkingStranger::HammerHitSource)
        .field("WoodenPlanks", &WorkingStranger::WoodenPlanks);
    t.field("work", &WorkingStranger::work).field("CheckPrefs", &WorkingStranger::CheckPrefs);
    t.field("waitTime", &WorkingStranger::waitTime);
    t.method("StartRest", &WorkingStranger::StartRest).method("HammerHit", &WorkingStranger::HammerHit);
}

void WorkingStranger::onCreate()
{
    // Only a key of 0 hides him, and only with CheckPrefs set; otherwise he stays as the scene has
    // him.
    if (!CheckPrefs || get(prefs(), keys::StrangerisFree) != 0)
        return;
    object().setActive(false);
    if (eng::Object* planks = WoodenPlanks.get())
        planks->setActive(false);
}

void WorkingStranger::onStart()
{
    work = true;
}

void WorkingStranger::update()
{
    if (waitTime <= 0 && work) {
        // Cleared at once, so the next frame goes on counting instead of starting another rest.
        work = false;
        fire(anim, "Rest");
        startRoutine(StartRest());
    } else {
        waitTime -= time().deltaTime();
    }
    if (waitTime <= kRestartRest && !work) {
        fire(anim, "Rest");
        startRoutine(StartRest());
    }
}

eng::Routine WorkingStranger::StartRest()
{
    co_await eng::wait(float(random().range(2, 6))); // 2 to 5 s
    fire(anim, "Work");
    // Set together with waitTime, with no wait between: if work were true while waitTime was still
    // at or below 0, update() would start the next rest right away.
    work = true;
    waitTime = float(random().range(8, 14)); // 8 to 13 s
}

void WorkingStranger::HammerHit()
{
    if (eng::SoundSource* source = HammerHitSource.get()) {
        source->stop();
        source->play();
    }
}

} // namespace game
