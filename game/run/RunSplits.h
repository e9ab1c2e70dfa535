#pragma once
// Splits of the climb: the run clock at the first entry of each room, kept in the progress store
// with the run (RunRecord.h), and the same per zone for this run and for the best run. A zone's
// split is the clock when the climb first reached a room above the zone (the last zone's is the
// finish). The best run's splits are read once when the world loads, so that the final statistics
// of a run that becomes the best still compare it with the run it beat.
// Lives on the root object "RunSplits"; the hero's room is the room whose boundary object is active
// (LevelManager's Boundarys, found by type).
#include "engine/core/Describe.h"
#include "game/run/RunRecord.h"

#include <string>
#include <vector>

namespace game {

class LevelManager;

// A zone of the world as the splits show it: its rooms and its name in both languages.
struct SplitZone {
    EMBER_RECORD(SplitZone)
    std::string name;
    std::string nameRu;
    int firstRoom = 0;
    int lastRoom = 0;

    static void describe(eng::TypeBuilder<SplitZone>& t);
};

class RunSplits : public eng::Component {
    EMBER_COMPONENT(RunSplits)
public:
    std::vector<SplitZone> Zones;
    eng::Ref<LevelManager> levelManager; // empty: the first in the scene

    // One zone's splits: this run's and the best run's, in total seconds; < 0 when not reached.
    struct ZoneSplit {
        float run = -1;
        float best = -1;
    };

    void onStart() override;
    void update() override;

    // The hero's room in the last frame, -1 when no boundary object was active.
    int currentRoom() const { return room_; }
    // The zone's split for this run and for the best run known when the world loaded. `finish` is
    // this run's end (< 0 while it runs).
    ZoneSplit zoneSplit(size_t zone, float finish = -1) const;
    // This run's split of a room, < 0 when not reached.
    float roomSplit(int room) const;
    // The run's finish, set once the run ends (< 0 before).
    float finish() const { return finish_; }
    void setFinish(float seconds) { finish_ = seconds; }

    static void describe(eng::TypeBuilder<RunSplits>& t);

private:
    int findRoom() const;

    int room_ = -1;
    float finish_ = -1;
    BestRun best_;
};

// The room whose boundary object is active (the hero's), -1 when none.
int activeRoom(const LevelManager& manager);

} // namespace game
