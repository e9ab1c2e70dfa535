/*
 * Each update turns the input into a steering value, a possible shot and a facing, and hands the
 * visible part to FlyingAnimationScript. That script is sought among the children here, while it
 * seeks this class among its parents, so the picture can sit on a child object. The body is only
 * read, for its velocity.
 */
#include "game/player/FlyingMovement.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/physics/Body2D.h"
#include "game/player/Collision.h"
#include "game/player/FlyingAnimationScript.h"

#include <cmath>

namespace game {

void FlyingMovement::describe(eng::TypeBuilder<FlyingMovement>& t)
{
    t.field("coll", &FlyingMovement::coll)
        .field("rb", &FlyingMovement::rb)
        .field("bullet", &FlyingMovement::bullet);
    t.field("speed", &FlyingMovement::speed);
    t.readOnly<bool>("Left", [](const FlyingMovement& m) { return m.Left; });
    t.field("side", &FlyingMovement::side);
    t.field("moveSpeed", &FlyingMovement::moveSpeed).field("getBackSpeed", &FlyingMovement::getBackSpeed);
    t.readOnly<bool>("rightPressed", [](const FlyingMovement& m) { return m.rightPressed; });
    t.readOnly<bool>("leftPressed", [](const FlyingMovement& m) { return m.leftPressed; });
    t.readOnly<float>("inputValue", [](const FlyingMovement& m) { return m.inputValue; });
    t.method("Walk", &FlyingMovement::Walk);
}

void FlyingMovement::onCreate()
{
    rb = object().getComponent<eng::Body2D>();
    anim = object().getComponentInChildren<FlyingAnimationScript>();
}

void FlyingMovement::Walk(float /*speedValue*/)
{
}

void FlyingMovement::update()
{
    const float H = input().getAxis("Horizontal");
    const float V = input().getAxis("Vertical");
    // The steering value returns to 0 (no touch controls here); a step past 0 ends at 0.
    const float d = H;
    // With getBackSpeed 5 and a frame of 0.02 s the step is 0.1, so 0.25 goes to 0.15, 0.05 and
    // then 0. At the default getBackSpeed of 0 the step is 0, and a value outside the rest band
    // stays until new input replaces it.
    const float step = time().deltaTime() * getBackSpeed;
    if (std::fabs(inputValue) < kRestBand || std::fabs(inputValue) <= step)
        inputValue = 0;
    else
        inputValue -= std::copysign(step, inputValue);
    if (H != 0)
        inputValue = d;
    // The vertical axis is tested last and wins when both are held: H = 1 with V = -1 leaves
    // inputValue at -1, while the animator and the facing still follow H.
    if (V != 0)
        inputValue = V;

    if (input().getButtonDown("Jump"))
        shoot();

    FlyingAnimationScript* a = anim.get();
    const eng::Vec2 v = rb ? rb->velocity() : eng::Vec2(0, 0);
    if (a)
        a->SetHorizontalMovement(d, V, v.x, v.y);
    // At 0 neither branch runs, so the figure keeps its last facing.
    if (d > 0) {
        side = 1;
        if (a)
            a->Flip(1);
    } else if (d < 0) {
        side = -1;
        if (a)
            a->Flip(-1);
    }
}

void FlyingMovement::shoot()
{
    const eng::Vec3 at = object().position();
    if (bullet)
        eng::instantiate(scene(), *bullet, eng::Vec3(at.x, at.y + kShotRise, 0), eng::Quat(1, 0, 0, 0));
    if (FlyingAnimationScript* a = anim.get())
        a->SetTrigger(Left ? "Shoot2" : "Shoot");
    // The turn passes on even when no bullet or animation is set; the triggers run Shoot, Shoot2,
    // Shoot.
    Left = !Left;
}

} // namespace game
