#include "game/run/RunSettings.h"

#include "game/settings/Settings.h"

namespace game {

// The player's settings file decides (defaults: the ghost shown, the pips hidden).
bool ghostRunDefault(const eng::Scene& scene)
{
    return Settings::number(scene, "GhostRun") != 0;
}

bool chargePipsDefault(const eng::Scene& scene)
{
    return Settings::number(scene, "ChargePips") != 0;
}

} // namespace game
