#include "game/world/ClockText.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

namespace {
constexpr long kSecondsPerMinute = 60;

// Whole minutes plus whole seconds, any count of seconds carried into the minutes.
ClockTime carried(double minutes, double seconds)
{
    const long m = minutes > 0 ? long(minutes) : 0;
    const long s = seconds > 0 ? long(seconds) : 0;
    return {m + s / kSecondsPerMinute, s % kSecondsPerMinute};
}

double roundHalfEven(double value)
{
    const double whole = std::round(value); // halves away from zero
    if (std::fabs(value - std::trunc(value)) == 0.5)
        return 2.0 * std::round(value / 2.0);
    return whole;
}
} // namespace

ClockTime roundedClock(float minutes, float seconds)
{
    return carried(minutes, roundHalfEven(double(seconds)));
}

ClockTime runningClock(float minutes, float seconds)
{
    return carried(minutes, std::trunc(double(seconds)));
}

size_t writeClock(char* out, size_t size, ClockTime t)
{
    if (size == 0)
        return 0;
    const int n = std::snprintf(out, size, "%ld:%02ld", t.minutes, t.seconds);
    return n < 0 ? 0 : std::min(size_t(n), size - 1);
}

std::string clockText(ClockTime t)
{
    char buf[32];
    return std::string(buf, writeClock(buf, sizeof buf, t));
}

std::string clockTextTenths(float seconds)
{
    const long tenths = std::lround(std::fabs(double(seconds)) * 10.0);
    std::string text = clockText(carried(0, double(tenths / 10)));
    text += '.';
    text += char('0' + tenths % 10);
    return text;
}

} // namespace game
