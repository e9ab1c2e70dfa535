/*
 * Moves a platform between two markers and lets three kinds of platform carry the hero by making
 * it their child for as long as contact lasts.
 */
#include "game/props/MovingPlatform.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/props/PlatformCarry.h"

namespace game {

void MovingPlatform::onStart()
{
    // Replaces whatever target and remaining wait were set before, so the first trip heads for
    // Spot1.
    SpotPosition = Spot1;
    waitTime = starWaitTime;
}

void MovingPlatform::update()
{
    eng::Object* target = SpotPosition.get();
    if (!target)
        return;
    const float dt = time().deltaTime();
    // The wait runs only on frames that end within 0.2 of the target; the step is still taken
    // then, closing the remaining gap.
    if (!travelStep(object(), eng::Vec2(target->position()), speed * dt))
        return;
    if (waitTime <= 0 && SpotPosition.get() == Spot1.get()) {
        SpotPosition = Spot2;
        waitTime = starWaitTime;
    } else {
        waitTime -= dt;
    }
    if (waitTime <= 0 && SpotPosition.get() == Spot2.get()) {
        SpotPosition = Spot1;
        waitTime = starWaitTime;
    } else {
        waitTime -= dt;
    }
}

void MovingPlatform::onContactBegin(const eng::Contact& c)
{
    carryPlayer(object(), c);
}
void MovingPlatform::onContactEnd(const eng::Contact& c)
{
    dropPlayer(c);
}

void BasicMovPlatform::onContactBegin(const eng::Contact& c)
{
    carryPlayer(object(), c);
}
void BasicMovPlatform::onContactEnd(const eng::Contact& c)
{
    dropPlayer(c);
}

void PlatformParent::onContactBegin(const eng::Contact& c)
{
    carryPlayer(object(), c);
}
void PlatformParent::onContactEnd(const eng::Contact& c)
{
    dropPlayer(c);
}

} // namespace game
