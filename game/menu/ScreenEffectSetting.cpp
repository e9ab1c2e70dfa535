#include "game/menu/ScreenEffectSetting.h"

#include "game/settings/Settings.h"

namespace game {

// The player's settings file decides (default: on).
bool screenEffectDefault(const eng::Component& asking)
{
    return Settings::isOn(asking, kScreenEffectSetting);
}

} // namespace game
