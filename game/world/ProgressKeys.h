#pragma once
// Every key of the progress store, defined once with its kind. Keys are compared exactly; several
// look alike and are different keys ("TutorComplete" / "TutorCompleted", "RezzettaFree" /
// "RezettaCompleted"). An absent key reads 0.
#include "engine/platform/ProgressStore.h"

#include <array>
#include <string>
#include <string_view>

namespace game {

struct IntKey {
    std::string_view name;
};
struct FloatKey {
    std::string_view name;
};

inline int get(const eng::ProgressStore& s, IntKey k)
{
    return s.getInt(k.name);
}
inline float get(const eng::ProgressStore& s, FloatKey k)
{
    return s.getFloat(k.name);
}
inline void set(eng::ProgressStore& s, IntKey k, int v)
{
    s.setInt(k.name, v);
}
inline void set(eng::ProgressStore& s, FloatKey k, float v)
{
    s.setFloat(k.name, v);
}

namespace keys {

// Run position and clock.
inline constexpr FloatKey posX{"posX"}, posY{"posY"};
inline constexpr FloatKey LastX{"LastX"}, LastY{"LastY"};
inline constexpr FloatKey TimeLeft{"TimeLeft"};
inline constexpr FloatKey TimerSeconds{"TimerSeconds"}, TimerMinutes{"TimerMinutes"};
inline constexpr FloatKey EndSeconds{"EndSeconds"}, EndMinutes{"EndMinutes"};
inline constexpr FloatKey RecordMin{"RecordMin"}, RecordSec{"RecordSec"};

// Run counters and flags.
inline constexpr IntKey Fail{"Fail"};
inline constexpr IntKey Saved{"Saved"};
inline constexpr IntKey DisConBut{"DisConBut"};
inline constexpr IntKey TutorComplete{"TutorComplete"};
inline constexpr IntKey Panic{"Panic"};
inline constexpr IntKey Attack{"Attack"};

// World state: 1 done, 0 not yet.
inline constexpr IntKey AstralFree{"AstralFree"};
inline constexpr IntKey RezzettaFree{"RezzettaFree"};
inline constexpr IntKey StrangerisFree{"StrangerisFree"};
inline constexpr IntKey MageFlower{"MageFlower"}; // 0 nothing, 1 can taken, 2 flower watered
inline constexpr IntKey OgrDead{"OgrDead"};
inline constexpr std::array<IntKey, 2> SlimeDead{IntKey{"SlimeDead1"}, IntKey{"SlimeDead2"}};
inline constexpr std::array<IntKey, 6> Crystal{IntKey{"Crystal_1"}, IntKey{"Crystal_2"}, IntKey{"Crystal_3"},
                                               IntKey{"Crystal_4"}, IntKey{"Crystal_5"}, IntKey{"Crystal_6"}};
inline constexpr std::array<IntKey, 10> Achievement{
    IntKey{"Achievement1"}, IntKey{"Achievement2"}, IntKey{"Achievement3"}, IntKey{"Achievement4"},
    IntKey{"Achievement5"}, IntKey{"Achievement6"}, IntKey{"Achievement7"}, IntKey{"Achievement8"},
    IntKey{"Achievement9"}, IntKey{"Achievement10"}};

// Dialogue progress.
inline constexpr IntKey TutorCompleted{"TutorCompleted"};
inline constexpr IntKey RezettaCompleted{"RezettaCompleted"};
inline constexpr IntKey ImpettaCompleted{"ImpettaCompleted"};

// Sound settings: 1 off, 0 on.
inline constexpr IntKey OffSound{"OffSound"};
inline constexpr IntKey OffMusic{"OffMusic"};

// The run's bookkeeping (game/run/RunRecord.h): the charge pips were shown in this run (1), the best
// run's finish in total seconds, and the run clock at the first entry of each room.
inline constexpr IntKey Assisted{"Assisted"};
inline constexpr FloatKey BestEnd{"BestEnd"};
inline constexpr int kSplitRooms = 64;
// "Split_<room>" and "BestSplit_<room>", made once (the per-frame room check never formats a key);
// empty for a room outside 0..kSplitRooms-1.
std::string_view split(int room);
std::string_view bestSplit(int room);

// "SlimeDead<num>", the key of the slime numbered `num` (the world's two: SlimeDead above).
std::string slimeDead(int num);

} // namespace keys

// Where a new run starts and where the hero comes back after a death.
inline constexpr float kStartX = -4.4f, kStartY = -5.32f;
inline constexpr float kRespawnX = -3.0f, kRespawnY = 526.0f;

} // namespace game
