#pragma once
// The game's language rule: Russian texts when the language of the texts is Russian, English
// otherwise. The language itself comes from the engine's one service (--lang first, then the device).
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"

namespace game {

inline bool isRussian(const eng::Scene& scene)
{
    const eng::Platform* p = scene.service<eng::Platform>();
    return p && p->isLanguage("ru");
}

} // namespace game
