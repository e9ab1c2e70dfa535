#include "game/run/RunSplits.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/platform/ProgressStore.h"
#include "game/world/LevelManager.h"

#include <algorithm>

namespace game {

void SplitZone::describe(eng::TypeBuilder<SplitZone>& t)
{
    t.field("name", &SplitZone::name).field("nameRu", &SplitZone::nameRu);
    t.field("firstRoom", &SplitZone::firstRoom).field("lastRoom", &SplitZone::lastRoom);
}

void RunSplits::describe(eng::TypeBuilder<RunSplits>& t)
{
    t.field("Zones", &RunSplits::Zones).field("levelManager", &RunSplits::levelManager);
    t.readOnly<int>("currentRoom", [](const RunSplits& c) { return c.room_; });
}

// Empty entries are skipped; when several boundary objects are active, the lowest index wins.
int activeRoom(const LevelManager& manager)
{
    for (size_t i = 0; i < manager.Boundarys.size(); ++i) {
        const eng::Object* o = manager.Boundarys[i].get();
        if (o && o->activeInHierarchy())
            return int(i);
    }
    return -1;
}

void RunSplits::onStart()
{
    if (!levelManager)
        levelManager = scene().findObjectOfType<LevelManager>();
    if (isNewRun(prefs()))
        clearRun(prefs());
    best_ = readBestRun(prefs());
}

int RunSplits::findRoom() const
{
    const LevelManager* m = levelManager.get();
    return m ? activeRoom(*m) : -1;
}

void RunSplits::update()
{
    room_ = findRoom();
    if (room_ < 0 || room_ >= kMaxRooms)
        return;
    // The first entry is kept: a fall back and a climb again do not move it.
    if (roomSplit(room_) < 0)
        prefs().setFloat(keys::split(room_), runSeconds());
}

float RunSplits::roomSplit(int room) const
{
    const std::string_view key = keys::split(room);
    if (key.empty() || !prefs().hasKey(key))
        return -1;
    return prefs().getFloat(key);
}

// Takes the earliest time of all rooms above the zone, not just the next room's, so a room without
// an entry does not lose the split: with lastRoom 9, room 10 unset and room 11 at 95 s, the split
// is 95.
RunSplits::ZoneSplit RunSplits::zoneSplit(size_t zone, float finish) const
{
    ZoneSplit s;
    if (zone >= Zones.size())
        return s;
    const int above = Zones[zone].lastRoom + 1;
    auto earliest = [&](float current, float v) {
        return v >= 0 && (current < 0 || v < current) ? v : current;
    };
    for (int r = above; r < kMaxRooms; ++r) {
        s.run = earliest(s.run, roomSplit(r));
        if (best_.has[r])
            s.best = earliest(s.best, best_.split[r]);
    }
    // A negative finish is ignored by earliest, so a run still going leaves the last zone
    // unreached.
    if (zone + 1 == Zones.size()) {
        s.run = earliest(s.run, finish);
        if (best_.hasEnd)
            s.best = earliest(s.best, best_.end);
    }
    return s;
}

} // namespace game
