/*
 * Brackets the time a panel is open between DoPause and endPause, with pausedBefore carrying the
 * earlier pause state across.
 */
#include "game/world/PauseWhileOpen.h"

#include "engine/core/Scene.h"
#include "game/world/TimeManager.h"

namespace game {

void PauseWhileOpen::describe(eng::TypeBuilder<PauseWhileOpen>& t)
{
    t.readOnly<bool>("pausedBefore", [](const PauseWhileOpen& p) { return p.pausedBefore; });
}

void PauseWhileOpen::onEnable()
{
    if (TimeManager* tm = scene().findObjectOfType<TimeManager>()) {
        // Read before DoPause, which would otherwise hide whether the game was already paused.
        pausedBefore = tm->isPaused();
        tm->DoPause();
    }
}

void PauseWhileOpen::onDisable()
{
    if (TimeManager* tm = scene().findObjectOfType<TimeManager>())
        tm->endPause(pausedBefore);
}

} // namespace game
