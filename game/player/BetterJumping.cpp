/*
 * Picks a gravity scale from the body's vertical speed, with a band from -0.1 to 0.1 that counts
 * as neither rising nor falling and gets normal gravity.
 */
#include "game/player/BetterJumping.h"

#include "engine/input/Input.h"
#include "engine/physics/Body2D.h"
#include "game/player/Movement.h"

namespace game {

void BetterJumping::onCreate()
{
    rb = object().getComponent<eng::Body2D>();
    move = object().getComponentInParent<Movement>();
}

void BetterJumping::physicsUpdate()
{
    eng::Body2D* body = rb.get();
    if (!body)
        return;
    const float vy = body->velocity().y;
    // With the defaults, vy = -3 gives 2.5 and vy = 3 gives 2.
    if (vy < -0.1f)
        body->setGravityScale(fallMultiplier);
    else if (vy > 0.1f && !input().getButtonUp("Jump"))
        body->setGravityScale(lowJumpMultiplier);
    else if (vy > 0.1f && !(move && move->JumpBUp))
        body->setGravityScale(lowJumpMultiplier);
    else
        body->setGravityScale(1);
}

} // namespace game
