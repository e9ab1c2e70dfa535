/*
 * Feeds the animator in two ways: update polls the flags of Collision and Movement, while the
 * floats, triggers and mirroring arrive through calls. The animator and main sprite come from this
 * object, and the two flag sources are sought through its parents. Methods test the references
 * they use, so a missing sprite or sound does not stop the parameters from being set.
 */
#include "game/player/AnimationScript.h"

#include "engine/anim/Animator.h"
#include "engine/render/SpriteRenderer.h"
#include "game/audio/SoundCatalogue.h"
#include "game/player/Collision.h"
#include "game/player/Movement.h"

namespace game {

void AnimationScript::describe(eng::TypeBuilder<AnimationScript>& t)
{
    t.field("sr", &AnimationScript::sr).field("fsr", &AnimationScript::fsr);
    t.field("fExsr", &AnimationScript::fExsr).field("Hat", &AnimationScript::Hat);
    t.field("Sounds", &AnimationScript::Sounds);
    t.method("Flip", &AnimationScript::Flip);
    t.method("SetTrigger", &AnimationScript::SetTrigger);
    t.method("WalkSound", &AnimationScript::WalkSound);
}

void AnimationScript::onCreate()
{
    anim = object().getComponent<eng::Animator>();
    coll = object().getComponentInParent<Collision>();
    move = object().getComponentInParent<Movement>();
    // This replaces any `sr` set in the scene; the other three renderers keep their scene values.
    sr = object().getComponent<eng::SpriteRenderer>();
}

void AnimationScript::update()
{
    eng::Animator* a = anim.get();
    if (!a || !coll || !move)
        return;
    a->setBool("OnGround", coll->onGround);
    a->setBool("OnCliff", coll->onCliff);
    a->setBool("RightWall", coll->onRightSide);
    a->setBool("LeftWall", coll->onLeftSide);
    a->setBool("OnSlippery", coll->onSlippery);
    a->setBool("CanMove", move->canMove);
    a->setBool("Prepare", move->Sit);
    a->setBool("Attack", move->Attack);
    a->setBool("isHitted", move->isHitted);
    a->setBool("BorderJump", move->borderJump);
    // Movement::update returns early while stunned and does not reach SetHorizontalMovement, so
    // without this line the animator would keep the last steering value and could go on showing a
    // walk.
    if (move->Stunned)
        a->setFloat("HorizontalAxis", 0);
}

void AnimationScript::SetHorizontalMovement(float x, float y, float xVel, float yVel)
{
    if (eng::Animator* a = anim.get()) {
        a->setFloat("HorizontalAxis", x);
        a->setFloat("VerticalAxis", y);
        a->setFloat("HorVelocity", xVel);
        a->setFloat("VerticalVelocity", yVel);
    }
}

void AnimationScript::Flip(int side)
{
    // Side 1 gives false; -1 and 0 both give true.
    const bool mirrored = side != 1;
    for (eng::SpriteRenderer* r : {sr.get(), fsr.get(), fExsr.get(), Hat.get()})
        if (r)
            r->flipX = mirrored;
}

void AnimationScript::SetTrigger(std::string trigger)
{
    if (eng::Animator* a = anim.get())
        a->setTrigger(trigger);
}

void AnimationScript::WalkSound()
{
    if (Sounds)
        Sounds->Play("Walk");
}

} // namespace game
