/*
 * A trigger contact by an object tagged "Player" starts a routine that waits and then sets a
 * trigger on the fade's animator.
 */
#include "game/world/PowerUpCrystal.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"

namespace game {

void PowerUpCrystal::describe(eng::TypeBuilder<PowerUpCrystal>& t)
{
    t.field("BlackScreen", &PowerUpCrystal::BlackScreen);
    t.method("FadeLater", &PowerUpCrystal::FadeLater);
}

void PowerUpCrystal::onTriggerEnter(const eng::Contact& c)
{
    if (c.otherObject && c.otherObject->tag() == "Player")
        startRoutine(FadeLater());
}

eng::Routine PowerUpCrystal::FadeLater()
{
    co_await eng::wait(5.0);
    // Resolved only after the wait, because the animator can disappear during those 5 seconds.
    if (eng::Animator* a = BlackScreen.get())
        a->setTrigger("FadeIn");
}

} // namespace game
