/*
 * Both answers are constants; the scene passed in is not consulted.
 */
#include "game/run/RunSettings.h"

namespace game {

bool ghostRunDefault(const eng::Scene&)
{
    return true;
}

bool chargePipsDefault(const eng::Scene&)
{
    return false;
}

} // namespace game
