#pragma once
// The end of a finished run, called by the final statistics as they decide the best time: the ghost
// stops recording, and when the run beats the best time and was not assisted, its splits become the
// best splits and its ghost replaces the best climb's. Returns whether the run may replace the best
// time (false for an assisted run, whatever its time).
namespace eng {
class Scene;
}

namespace game {

bool endRun(eng::Scene& scene, bool beatsBestTime);
// True when the charge pips were on during this run.
bool isAssistedRun(eng::Scene& scene);

} // namespace game
