/*
 * Reads and writes a run's room times and end time in the progress store, under one key per room.
 * A time counts as present only when its key exists and its value is not negative, so -1 stands
 * for an erased one. keepRunAsBest() copies the current run's splits through a BestRun into the
 * best run's keys.
 */
#include "game/run/RunRecord.h"

#include "engine/platform/ProgressStore.h"
#include "game/world/ProgressKeys.h"
#include "game/world/TimerCountdown.h"

#include <array>
#include <string>

namespace game {
namespace {

// Built once, so that the per-frame room check never formats a key.
struct KeyTable {
    std::array<std::string, kMaxRooms> split, best;
    KeyTable()
    {
        for (int i = 0; i < kMaxRooms; ++i) {
            split[size_t(i)] = "Split_" + std::to_string(i);
            best[size_t(i)] = "BestSplit_" + std::to_string(i);
        }
    }
};

// Static, so the views handed out by the key functions stay valid after they return.
const KeyTable& table()
{
    static const KeyTable t;
    return t;
}

} // namespace

// A room outside the table gives an empty key.
std::string_view splitKey(int room)
{
    return room >= 0 && room < kMaxRooms ? std::string_view(table().split[size_t(room)]) : std::string_view();
}

std::string_view bestSplitKey(int room)
{
    return room >= 0 && room < kMaxRooms ? std::string_view(table().best[size_t(room)]) : std::string_view();
}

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
        if (store.hasKey(splitKey(i)))
            store.setFloat(splitKey(i), -1.0f);
    if (store.hasKey(kAssistedKey))
        store.setInt(kAssistedKey, 0);
}

BestRun readBestRun(const eng::ProgressStore& store)
{
    BestRun b;
    for (int i = 0; i < kMaxRooms; ++i) {
        const float v = store.getFloat(bestSplitKey(i));
        // split[i] is filled even for a missing key, so it means something only where has[i] is
        // true.
        b.has[i] = store.hasKey(bestSplitKey(i)) && v >= 0;
        b.split[i] = v;
    }
    b.hasEnd = store.hasKey(kBestEndKey) && store.getFloat(kBestEndKey) > 0;
    b.end = store.getFloat(kBestEndKey);
    return b;
}

void writeBestRun(eng::ProgressStore& store, const BestRun& best)
{
    // A room the new best lacks is overwritten with -1 if an older best had it, so that two runs
    // never mix; a room with no key gets none.
    for (int i = 0; i < kMaxRooms; ++i)
        if (best.has[i] || store.hasKey(bestSplitKey(i)))
            store.setFloat(bestSplitKey(i), best.has[i] ? best.split[i] : -1.0f);
    if (best.hasEnd)
        store.setFloat(kBestEndKey, best.end);
}

void keepRunAsBest(eng::ProgressStore& store, float endSeconds)
{
    BestRun b;
    for (int i = 0; i < kMaxRooms; ++i) {
        const float v = store.getFloat(splitKey(i));
        b.has[i] = store.hasKey(splitKey(i)) && v >= 0;
        b.split[i] = v;
    }
    b.end = endSeconds;
    b.hasEnd = true;
    writeBestRun(store, b);
}

} // namespace game
