/*
 * Deactivates the whole object, not just this component.
 */
#include "game/player/DeveloperOnly.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

namespace game {

void DeveloperOnly::onCreate()
{
    const eng::Platform* p = scene().service<eng::Platform>();
    // A missing Platform service counts as tools off.
    if (!p || !p->developerTools())
        object().setActive(false);
}

} // namespace game
