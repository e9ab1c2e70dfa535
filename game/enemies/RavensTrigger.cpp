#include "game/enemies/RavensTrigger.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/audio/SoundCatalogue.h"
#include "game/enemies/MoveTowards.h"

#include <algorithm>

namespace game {

namespace {
constexpr float kFlySpeed = 10; // units per second toward the anchor
constexpr float kTakeOff = 1;   // seconds of take-off...
constexpr float kFlyAway = 2;   // ...and of flight before the flock is removed
} // namespace

void RavensTrigger::describe(eng::TypeBuilder<RavensTrigger>& t)
{
    t.field("FlySpot", &RavensTrigger::FlySpot)
        .field("anim", &RavensTrigger::anim)
        .field("fly", &RavensTrigger::fly);
    t.method("DestryoCrow", &RavensTrigger::DestryoCrow);
}

void RavensTrigger::onTriggerEnter(const eng::Contact& c)
{
    if (c.otherTag() != "Player" || fly)
        return;
    if (eng::Animator* a = anim.get())
        a->setTrigger("Fly");
    fly = true;
    if (AudioManager* audio = scene().findObjectOfType<AudioManager>())
        audio->Play("CrowFly");
    goneAt_ = time().time() + kTakeOff + kFlyAway;
    startRoutine(DestryoCrow());
}

void RavensTrigger::onEnable()
{
    // A flock that took off before its room was switched off is removed when it would have been.
    if (fly)
        startRoutine(DestryoCrow());
}

eng::Routine RavensTrigger::DestryoCrow()
{
    // The take-off, then the flight; after a room switch only what was left of them.
    const double left = std::max(0.0, goneAt_ - time().time());
    const double takeOff = std::max(0.0, left - kFlyAway);
    co_await eng::wait(takeOff);
    co_await eng::wait(left - takeOff);
    scene().destroy(&object());
}

void RavensTrigger::update()
{
    if (!fly)
        return;
    if (const eng::Object* spot = FlySpot.get())
        moveTowards(object(), spot->position(), kFlySpeed * time().deltaTime());
}

} // namespace game
