// The one time format of every screen: m:ss, 60 seconds carried into the minutes.
#include "game/world/ClockText.h"

#include <gtest/gtest.h>

namespace {

TEST(ClockText, RoundedTimesCarryIntoTheMinutes)
{
    struct Case {
        float minutes, seconds;
        const char* shown;
    };
    for (const Case& c :
         {Case{3, 59.5f, "4:00"}, Case{1, 59.6f, "2:00"}, Case{3, 59.4f, "3:59"}, Case{4, 8, "4:08"},
          Case{0, 4.5f, "0:04"}, Case{0, 5.5f, "0:06"}, Case{12, 7.2f, "12:07"}, Case{100, 1, "100:01"},
          Case{3, 60, "4:00"}, Case{0, 125, "2:05"}, Case{-1, -3, "0:00"}})
        EXPECT_EQ(game::clockText(game::roundedClock(c.minutes, c.seconds)), c.shown)
            << c.minutes << " min " << c.seconds << " s";
    const game::ClockTime t = game::roundedClock(3, 59.5f);
    EXPECT_EQ(t.minutes, 4);
    EXPECT_EQ(t.seconds, 0) << "what is stored is never 60";
}

TEST(ClockText, ARunningClockCutsTheSecondsAndCarriesAWholeSixty)
{
    struct Case {
        float minutes, seconds;
        const char* shown;
    };
    for (const Case& c :
         {Case{0, 59.99f, "0:59"}, Case{0, 60, "1:00"}, Case{7, 5.99f, "7:05"}, Case{0, 0, "0:00"}})
        EXPECT_EQ(game::clockText(game::runningClock(c.minutes, c.seconds)), c.shown) << c.seconds;
    char small[4];
    EXPECT_EQ(game::writeClock(small, sizeof small, {12, 7}), 3u) << "cut to the buffer, terminated";
    EXPECT_STREQ(small, "12:");
}

TEST(ClockText, TenthsUseTheSameMinutesAndSeconds)
{
    EXPECT_EQ(game::clockTextTenths(59.96f), "1:00.0");
    EXPECT_EQ(game::clockTextTenths(239.5f), "3:59.5");
    EXPECT_EQ(game::clockTextTenths(3725.5f), "62:05.5");
}

} // namespace
