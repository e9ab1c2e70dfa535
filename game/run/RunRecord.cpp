#include "game/run/RunRecord.h"

#include "engine/platform/ProgressStore.h"
#include "game/world/ProgressKeys.h"
#include "game/world/TimerCountdown.h"

namespace game {
// Two minutes and 5.5 seconds give 125.5.
float runSeconds()
{
    return TimerCountdown::minutes * 60.0f + TimerCountdown::seconds;
}

// Looks at the saved clock, not the live one that runSeconds() reads.
bool isNewRun(const eng::ProgressStore& store)
{
    return get(store, keys::TimerMinutes) == 0 && get(store, keys::TimerSeconds) == 0;
}

void clearRun(eng::ProgressStore& store)
{
    // The store has no single delete (delete-everything would drop the rest of the progress), so a
    // split that exists is set to -1, which reads as "not reached".
    for (int i = 0; i < kMaxRooms; ++i)
        if (store.hasKey(keys::split(i)))
            store.setFloat(keys::split(i), -1.0f);
    if (store.hasKey(keys::Assisted.name))
        store.setInt(keys::Assisted.name, 0);
}

BestRun readBestRun(const eng::ProgressStore& store)
{
    BestRun b;
    for (int i = 0; i < kMaxRooms; ++i) {
        const float v = store.getFloat(keys::bestSplit(i));
        b.has[i] = store.hasKey(keys::bestSplit(i)) && v >= 0;
        b.split[i] = v;
    }
    b.hasEnd = store.hasKey(keys::BestEnd.name) && store.getFloat(keys::BestEnd.name) > 0;
    b.end = store.getFloat(keys::BestEnd.name);
    return b;
}

void writeBestRun(eng::ProgressStore& store, const BestRun& best)
{
    for (int i = 0; i < kMaxRooms; ++i)
        if (best.has[i] || store.hasKey(keys::bestSplit(i)))
            store.setFloat(keys::bestSplit(i), best.has[i] ? best.split[i] : -1.0f);
    if (best.hasEnd)
        store.setFloat(keys::BestEnd.name, best.end);
}

void keepRunAsBest(eng::ProgressStore& store, float endSeconds)
{
    BestRun b;
    for (int i = 0; i < kMaxRooms; ++i) {
        const float v = store.getFloat(keys::split(i));
        b.has[i] = store.hasKey(keys::split(i)) && v >= 0;
        b.split[i] = v;
    }
    b.end = endSeconds;
    b.hasEnd = true;
    writeBestRun(store, b);
}

} // namespace game
