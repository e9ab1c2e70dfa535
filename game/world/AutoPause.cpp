#include "game/world/AutoPause.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "game/world/LevelManager.h"

namespace game {

void AutoPause::onStart()
{
    if (LevelManager* m = scene().findObjectOfType<LevelManager>())
        manager = m;
}

void AutoPause::followTheRun()
{
    const LevelManager* m = manager.get();
    if (!m || !m->isEnding())
        return;
    if (auto* button = object().getComponent<eng::Button>(); button && button->interactable())
        button->setInteractable(false);
}

void AutoPause::update()
{
    followTheRun();
}

void AutoPause::onAppPause(bool paused)
{
    // Coming back leaves the panel open: the player resumes.
    if (!paused)
        return;
    followTheRun();
    if (auto* button = object().getComponent<eng::Button>(); button && button->interactable())
        button->onClick.invoke();
}

} // namespace game
