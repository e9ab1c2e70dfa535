/*
 * Carries a hazard round its route while spinning its Body part. Each update steps toward the
 * current goal and, once there, counts the wait down until nextPoint picks the following goal and
 * reloads the wait.
 */
#include "game/enemies/SpikePatrol.h"

#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "game/enemies/MoveTowards.h"

namespace game {

void SpikePatrol::describe(eng::TypeBuilder<SpikePatrol>& t)
{
    t.field("speed", &SpikePatrol::speed)
        .field("starWaitTime", &SpikePatrol::starWaitTime)
        .field("speedRotate", &SpikePatrol::speedRotate)
        .field("Spot", &SpikePatrol::Spot)
        .field("SpotNum", &SpikePatrol::SpotNum)
        .field("SpotPosition", &SpikePatrol::SpotPosition)
        .field("NextSpot", &SpikePatrol::NextSpot)
        .field("Body", &SpikePatrol::Body);
}

void SpikePatrol::onStart()
{
    waitTime = starWaitTime;
    SpotNum = 1;
    // With fewer than two points the goal stays empty, and update then only spins the body.
    SpotPosition = Spot.size() > 1 ? Spot[1] : eng::Ref<eng::Object>();
}

void SpikePatrol::update()
{
    const float dt = time().deltaTime();
    eng::Object* goal = SpotPosition.get();
    if (goal)
        moveTowards(object(), goal->position(), speed * dt);
    if (eng::Object* body = Body.get())
        body->setLocalRotation(body->localRotation() * eng::rotationZ(float(speedRotate) * dt));
    if (!goal || !arrived(object(), goal->position()))
        return;
    // Tested before subtracting, so a zero wait moves on in the very frame of arrival.
    if (waitTime <= 0)
        nextPoint();
    else
        waitTime -= dt;
}

void SpikePatrol::nextPoint()
{
    const int count = int(Spot.size());
    // An index outside the route matches no point: the goal stays and the wait starts again.
    if (SpotNum >= 0 && SpotNum < count) {
        // Wraps to close the route: with four points, index 2 leads to 3 and index 3 to 0.
        SpotNum = SpotNum + 1 < count ? SpotNum + 1 : 0;
        SpotPosition = Spot[size_t(SpotNum)];
        NextSpot = SpotPosition;
    }
    waitTime = starWaitTime;
}

} // namespace game
