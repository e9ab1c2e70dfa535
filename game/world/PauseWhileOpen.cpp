#include "game/world/PauseWhileOpen.h"

#include "engine/core/Scene.h"
#include "engine/ui/Selectable.h"
#include "game/world/TimeManager.h"

namespace game {

void PauseWhileOpen::describe(eng::TypeBuilder<PauseWhileOpen>& t)
{
    t.field("Blocks", &PauseWhileOpen::Blocks);
    t.readOnly<bool>("pausedBefore", [](const PauseWhileOpen& p) { return p.pausedBefore; });
}

void PauseWhileOpen::onEnable()
{
    if (eng::Selectable* control = Blocks.get()) {
        blockedWasInteractable = control->interactable();
        control->setInteractable(false);
    }
    if (TimeManager* tm = scene().findObjectOfType<TimeManager>()) {
        pausedBefore = tm->isPaused();
        tm->DoPause();
    }
}

void PauseWhileOpen::onDisable()
{
    if (eng::Selectable* control = Blocks.get())
        control->setInteractable(blockedWasInteractable);
    if (TimeManager* tm = scene().findObjectOfType<TimeManager>())
        tm->endPause(pausedBefore);
}

} // namespace game
