#include "game/menu/ScreenEffectSetting.h"

namespace game {

bool screenEffectDefault(const eng::Component& /*asking*/)
{
    // Known limit: there is no settings file to read yet; the effect starts on.
    return true;
}

} // namespace game
