/*
 * Slides scenery to a finish marker and puts it back at the start; without both markers it stays
 * still. The wall jumps back on the frame it arrives, the cloud once its wait has run out.
 */
#include "game/props/SlidingScenery.h"

#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Time.h"
#include "game/props/PlatformCarry.h"

namespace game {
namespace {

void jumpTo(eng::Object& o, const eng::Object& spot)
{
    const eng::Vec3 p = spot.position();
    o.setPosition(eng::Vec3(p.x, p.y, 0));
}

} // namespace

void BorderWallScript::update()
{
    eng::Object* finish = finishSpot.get();
    eng::Object* start = startSpot.get();
    if (!finish || !start)
        return;
    if (travelStep(object(), eng::Vec2(finish->position()), speed * time().deltaTime()))
        jumpTo(object(), *start);
}

void Clouds::onStart()
{
    waitTime = starWaitTime;
}

void Clouds::update()
{
    eng::Object* finish = finishSpot.get();
    eng::Object* start = startSpot.get();
    if (!finish || !start)
        return;
    if (!travelStep(object(), eng::Vec2(finish->position()), speed * time().deltaTime()))
        return;
    if (TurnOnRandomTime && !RefreshedWT) {
        // The draw can be negative and shorten the wait: 3 with a draw of -4 gives -1, so the
        // cloud jumps back on this very frame.
        waitTime += float(random().range(-5, 5));
        RefreshedWT = true;
    }
    if (waitTime > 0) {
        waitTime -= time().deltaTime();
        return;
    }
    jumpTo(object(), *start);
    waitTime = starWaitTime;
}

} // namespace game
