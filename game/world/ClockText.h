#pragma once
// One way to show a time everywhere (the run's clock, the final statistics, the best time, the menu,
// the splits): whole minutes, a colon and two digits of seconds, "3:59", "4:00", "12:07". Seconds
// that round or run up to 60 carry into the minutes, so no time ever reads ":60".
#include <cstddef>
#include <string>

namespace game {

// A time in whole minutes and whole seconds, 0 to 59.
struct ClockTime {
    long minutes = 0;
    long seconds = 0;
};

// The run's time as the end of a run shows and stores it: the seconds rounded to the nearest whole
// number, halves to the even neighbour, then carried (3 min 59.5 s gives 4:00). Negative parts
// (a damaged store) count as 0.
ClockTime roundedClock(float minutes, float seconds);
// A running clock: the seconds cut toward zero, then carried (a frame at 59.99 s still reads 0:59).
ClockTime runningClock(float minutes, float seconds);

// "m:ss" into `out` (always terminated); returns the length written. For per-frame use.
size_t writeClock(char* out, size_t size, ClockTime t);
// "m:ss"
std::string clockText(ClockTime t);
// "m:ss.t" for a time in seconds, rounded once to tenths (59.96 s gives 1:00.0).
std::string clockTextTenths(float seconds);

} // namespace game
