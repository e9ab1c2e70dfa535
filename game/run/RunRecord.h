#pragma once
// What the game keeps about the run in progress and about the best run, under keys of
// ProgressKeys.h: the run clock at the first entry of each room ("Split_<room>"), the best run's
// entries ("BestSplit_<room>") and finish ("BestEnd"), and whether the charge pips were shown
// ("Assisted"). Splits are total run seconds; a room never entered has no key (room 0 at 0 s is a
// real split, so an absent key or a negative value, not 0, means "not reached").
#include "game/world/ProgressKeys.h"

namespace eng {
class ProgressStore;
}

namespace game {

inline constexpr int kMaxRooms = keys::kSplitRooms;

// The run clock (TimerCountdown's minutes and seconds) in total seconds.
float runSeconds();

// A run whose stored clock reads 0:00 when the world loads is a new run: nothing of an earlier one
// (splits, the assisted mark, files beside the progress) belongs to it.
bool isNewRun(const eng::ProgressStore& store);
// Removes this run's splits and its assisted mark.
void clearRun(eng::ProgressStore& store);

// The best run's splits and finish, to carry them over a delete-everything that keeps the best time.
struct BestRun {
    float split[kMaxRooms] = {};
    bool has[kMaxRooms] = {};
    float end = 0;
    bool hasEnd = false;
};
BestRun readBestRun(const eng::ProgressStore& store);
void writeBestRun(eng::ProgressStore& store, const BestRun& best);
// This run's splits become the best run's, finishing at `endSeconds`.
void keepRunAsBest(eng::ProgressStore& store, float endSeconds);

} // namespace game
