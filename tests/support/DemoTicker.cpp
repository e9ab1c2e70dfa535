/*
 * A routine begun at start loops forever: it waits, counts a tick, updates the store and moves the
 * tagged object.
 */
#include "support/DemoTicker.h"

#include "engine/core/Scene.h"
#include "engine/platform/ProgressStore.h"

namespace test {

void DemoTicker::onStart()
{
    startRoutine(Tick());
}

eng::Routine DemoTicker::Tick()
{
    for (;;) {
        co_await eng::wait(interval);
        ++ticks;
        prefs().setInt(key, prefs().getInt(key) + 1);
        // Without a match, the tick still counts.
        if (eng::Object* target = scene().findWithTag(targetTag))
            target->setLocalPosition(target->localPosition() + eng::Vec3(0, step, 0));
    }
}

void DemoTicker::ResetTicks()
{
    ticks = 0;
}

} // namespace test
