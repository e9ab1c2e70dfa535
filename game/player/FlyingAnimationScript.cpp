/*
 * Passes calls from FlyingMovement on to the animator and the sprite. It has no update of its own,
 * so the steering parameter and the mirroring keep their last values until the next call.
 */
#include "game/player/FlyingAnimationScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "game/player/FlyingMovement.h"

namespace game {

void FlyingAnimationScript::describe(eng::TypeBuilder<FlyingAnimationScript>& t)
{
    t.field("sr", &FlyingAnimationScript::sr);
    t.readOnly<bool>("hasMove", [](const FlyingAnimationScript& a) { return bool(a.move); });
    t.method("SetTrigger", &FlyingAnimationScript::SetTrigger).method("Flip", &FlyingAnimationScript::Flip);
}

void FlyingAnimationScript::onCreate()
{
    anim = object().getComponent<eng::Animator>();
    // `move` is only reported through `hasMove`; the calls come from the controller to this class,
    // not the other way.
    move = object().getComponentInParent<FlyingMovement>();
    // This replaces any `sr` set in the scene.
    sr = object().getComponent<eng::SpriteRenderer>();
}

void FlyingAnimationScript::SetHorizontalMovement(float x, float /*y*/, float /*xVel*/, float /*yVel*/)
{
    if (eng::Animator* a = anim.get())
        a->setFloat("HorizontalAxis", x);
}

void FlyingAnimationScript::SetTrigger(std::string trigger)
{
    if (eng::Animator* a = anim.get())
        a->setTrigger(trigger);
}

void FlyingAnimationScript::Flip(int side)
{
    if (eng::SpriteRenderer* r = sr.get())
        r->flipX = side != 1;
}

} // namespace game
