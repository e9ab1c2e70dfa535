/*
 * Drives the ghost's cycle from update: glide to FlyPos, fade out, count waitTime down, jump to a
 * new SpawnPos and glide again. The fade flag marks the faded half of the cycle, so that the
 * triggers fire once per change rather than every frame. onStart must draw both points and place
 * the ghost before the first update.
 */
#include "game/enemies/GhostMoving.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "game/enemies/MoveTowards.h"

#include <cmath>

namespace game {

namespace {
// The ghost's rectangle in its parent's space: whole numbers, the upper bounds never drawn.
constexpr int kMinX = -3, kEndX = 6;
// The drawn points are whole numbers from -3 to 5 in x and 42 to 51 in y.
constexpr int kMinY = 42, kEndY = 52;
constexpr float kFadeHold = 2; // seconds of the unused fade routine
} // namespace

void GhostMoving::describe(eng::TypeBuilder<GhostMoving>& t)
{
    t.field("waitTime", &GhostMoving::waitTime)
        .field("starWaitTime", &GhostMoving::starWaitTime)
        .field("side", &GhostMoving::side)
        .field("sr", &GhostMoving::sr)
        .field("anim", &GhostMoving::anim)
        .field("coll", &GhostMoving::coll)
        .field("speed", &GhostMoving::speed)
        .field("x", &GhostMoving::x)
        .field("y", &GhostMoving::y)
        .field("xe", &GhostMoving::xe)
        .field("ye", &GhostMoving::ye)
        .field("SpawnPos", &GhostMoving::SpawnPos)
        .field("FlyPos", &GhostMoving::FlyPos)
        .field("fade", &GhostMoving::fade);
    t.method("Flip", &GhostMoving::Flip).method("Fade", &GhostMoving::Fade);
}

eng::Vec2 GhostMoving::drawPoint()
{
    const int px = random().range(kMinX, kEndX);
    const int py = random().range(kMinY, kEndY);
    return {float(px), float(py)};
}

void GhostMoving::drawSpawn()
{
    SpawnPos = drawPoint();
    x = int(SpawnPos.x);
    y = int(SpawnPos.y);
}

void GhostMoving::drawTarget()
{
    FlyPos = drawPoint();
    xe = int(FlyPos.x);
    ye = int(FlyPos.y);
}

// Keeps the local z, so that a move never changes the ghost's depth.
void GhostMoving::placeAt(eng::Vec2 local)
{
    object().setLocalPosition({local.x, local.y, object().localPosition().z});
}

void GhostMoving::onStart()
{
    waitTime = starWaitTime;
    drawSpawn();
    drawTarget();
    placeAt(SpawnPos);
}

void GhostMoving::update()
{
    const float dt = time().deltaTime();
    const eng::Vec3 p = object().localPosition();
    const eng::Vec2 to = FlyPos - eng::Vec2(p.x, p.y);
    const float d = std::hypot(to.x, to.y);
    const float step = float(speed) * dt;
    // Lands on the target when the step would reach it, instead of passing it and turning back;
    // this also avoids dividing by a zero distance. With speed 1 and a frame of 0.02 s, a ghost
    // 0.01 away lands.
    placeAt(d <= step || d == 0 ? FlyPos : eng::Vec2(p.x, p.y) + to / d * step);

    const eng::Vec3 now = object().localPosition();
    if (std::hypot(FlyPos.x - now.x, FlyPos.y - now.y) < kArrival) {
        if (!fade) {
            if (eng::Animator* a = anim.get()) {
                a->setTrigger("FadeOut");
                // Withdraws an opposite trigger that the animator has not used yet, so that it
                // cannot undo the fade later.
                a->resetTrigger("FadeIn");
            }
            fade = true;
            if (eng::CapsuleCollider* c = coll.get())
                c->setEnabled(false);
        }
        // The wait runs only while the ghost is at its target. With starWaitTime at 0 the ghost
        // fades and reappears within one frame.
        if (waitTime <= 0) {
            drawSpawn();
            placeAt(SpawnPos);
            drawTarget();
            if (fade) {
                if (eng::Animator* a = anim.get()) {
                    a->setTrigger("FadeIn");
                    a->resetTrigger("FadeOut");
                }
                fade = false;
            }
            if (eng::CapsuleCollider* c = coll.get())
                c->setEnabled(true);
            waitTime = starWaitTime;
        } else {
            waitTime -= dt;
        }
    }
    // A faded ghost keeps its facing. After a jump fade is already false, so the ghost turns
    // toward its new target in the same frame; an equal x leaves the facing as it was.
    if (!fade) {
        const float gx = object().localPosition().x;
        if (FlyPos.x < gx) {
            side = 0;
            Flip(0);
        } else if (FlyPos.x > gx) {
            side = 1;
            Flip(1);
        }
    }
}

void GhostMoving::Flip(int facing)
{
    if (eng::SpriteRenderer* s = sr.get())
        s->flipX = facing != 1;
}

eng::Routine GhostMoving::Fade()
{
    if (eng::Animator* a = anim.get())
        a->setTrigger("FadeOut");
    co_await eng::wait(kFadeHold);
    if (eng::Animator* a = anim.get())
        a->setTrigger("FadeIn");
}

} // namespace game
