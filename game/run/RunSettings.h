#pragma once
// Defaults of the run aids' switches. The settings file decides them once it exists; until then
// these are the shipped defaults: the ghost shown, the charge pips hidden.
namespace eng {
class Scene;
}

namespace game {

// The "GhostRun" setting: show the ghost of the best climb.
bool ghostRunDefault(const eng::Scene& scene);
// The "ChargePips" setting: show the charge pips over the hero.
bool chargePipsDefault(const eng::Scene& scene);

} // namespace game
