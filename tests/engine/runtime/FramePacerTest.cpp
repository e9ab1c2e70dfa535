// The frame pacing on a clock of the test's own: the schedule of frame ends at the target rate, a
// late frame starting a new schedule, no sleep with vsync or without a target rate.
#include "engine/runtime/FramePacer.h"

#include <gtest/gtest.h>
#include <vector>

using eng::FramePacer;
using namespace std::chrono_literals;

namespace {

// Time stands still until the pacer sleeps or the test lets some pass (a frame's own work).
class FakeTime : public FramePacer::TimeSource {
public:
    FramePacer::Clock::time_point t{};
    int sleeps = 0;
    FramePacer::Clock::time_point now() override { return t; }
    void sleepUntil(FramePacer::Clock::time_point when) override
    {
        ++sleeps;
        if (when > t)
            t = when;
    }
};

float seconds(FramePacer::Clock::duration d)
{
    return std::chrono::duration<float>(d).count();
}

TEST(FramePacer, FramesEndOnePeriodApartAtTheTargetRate)
{
    FakeTime time;
    FramePacer pacer(time);
    pacer.start();
    const auto begin = time.t;
    std::vector<float> dts;
    for (int i = 0; i < 5; ++i) {
        time.t += 3ms; // the frame's work, well inside its 20 ms
        dts.push_back(pacer.endFrame(50, true));
    }
    EXPECT_FLOAT_EQ(seconds(time.t - begin), 0.1f);
    for (float dt : dts)
        EXPECT_NEAR(dt, 0.02f, 1e-6f);
    EXPECT_EQ(time.sleeps, 5);
}

TEST(FramePacer, ALateFrameStartsANewScheduleInsteadOfHurrying)
{
    FakeTime time;
    FramePacer pacer(time);
    pacer.start();
    pacer.endFrame(50, true);
    time.t += 500ms; // a stall of many periods
    EXPECT_NEAR(pacer.endFrame(50, true), 0.52f, 1e-6f);
    // The next frames are full periods again, not a burst of short ones making up for the stall.
    for (int i = 0; i < 3; ++i)
        EXPECT_NEAR(pacer.endFrame(50, true), 0.02f, 1e-6f);
}

TEST(FramePacer, NoSleepWithVsyncOrWithoutATargetRate)
{
    struct Case {
        int fps;
        bool pace;
    } cases[] = {{60, false}, {0, true}, {-1, true}};
    for (const Case& c : cases) {
        FakeTime time;
        FramePacer pacer(time);
        pacer.start();
        time.t += 7ms;
        EXPECT_NEAR(pacer.endFrame(c.fps, c.pace), 0.007f, 1e-6f) << c.fps << " " << c.pace;
        EXPECT_EQ(time.sleeps, 0) << c.fps << " " << c.pace;
    }
}

} // namespace
