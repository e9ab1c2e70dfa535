#include "game/world/AutoPause.h"

#include "engine/core/Object.h"
#include "engine/ui/Button.h"

namespace game {

void AutoPause::onAppPause(bool paused)
{
    // Coming back leaves the panel open: the player resumes.
    if (!paused)
        return;
    if (auto* button = object().getComponent<eng::Button>(); button && button->interactable())
        button->onClick.invoke();
}

} // namespace game
