#pragma once
// The run aids' switches as a scene starts: the player's settings (settings.json, game/settings),
// defaulting to the ghost shown and the charge pips hidden.
namespace eng {
class Scene;
}

namespace game {

// The "GhostRun" setting: show the ghost of the best climb.
bool ghostRunDefault(const eng::Scene& scene);
// The "ChargePips" setting: show the charge pips over the hero.
bool chargePipsDefault(const eng::Scene& scene);

} // namespace game
