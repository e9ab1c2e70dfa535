#pragma once
// The bundles of progress writes that start or reset a run, each in its fixed order. The run
// manager and the main menu call them; components otherwise read and write the store directly.
namespace eng {
class ProgressStore;
}

namespace game {

// New game: keeps only the best time and the sound and music switches, then marks a run as
// started at the start position.
void writeNewGame(eng::ProgressStore& store);
// Back to the start position with no crystals, a zero clock and no fails.
void writeResetAndBackToBeginning(eng::ProgressStore& store);
// Zero clock, calm sheep, no fails, then writeReload.
void writeResetTimer(eng::ProgressStore& store);
// Deletes everything (the best time and sound settings too), then writeReload.
void writeDeleteAllProgress(eng::ProgressStore& store);
// A run exists, at the start position, the sheep calm and the tutorial seen.
void writeReload(eng::ProgressStore& store);
// The first half of the reset after a death: the last position becomes the respawn point. The caller
// then stores the clock through TimerCountdown.UpdateTimers.
void writeDeathRespawn(eng::ProgressStore& store);

} // namespace game
