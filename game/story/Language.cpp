/*
 * Compares the Platform service's language with "ru"; without that service the answer is false, so
 * callers pick English.
 */
#include "game/story/Language.h"

#include "engine/core/Component.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

namespace game {

bool deviceIsRussian(const eng::Component& asking)
{
    const eng::Platform* platform = asking.scene().service<eng::Platform>();
    return platform && platform->language() == "ru";
}

} // namespace game
