/*
 * Ends each paced frame on a deadline and returns the measured time between frame ends; start()
 * must set both marks first.
 */
#include "engine/runtime/FramePacer.h"

#include <thread>

namespace eng {

namespace {
class SteadyTime : public FramePacer::TimeSource {
public:
    FramePacer::Clock::time_point now() override { return FramePacer::Clock::now(); }
    void sleepUntil(FramePacer::Clock::time_point when) override { std::this_thread::sleep_until(when); }
};
} // namespace

FramePacer::TimeSource& FramePacer::realTime()
{
    static SteadyTime steady; // stateless: one for the process
    return steady;
}

void FramePacer::start()
{
    last_ = deadline_ = time_.now();
}

float FramePacer::endFrame(int fps, bool pace)
{
    Clock::time_point now = time_.now();
    if (pace && fps > 0) {
        const auto period =
            std::chrono::duration_cast<Clock::duration>(std::chrono::duration<double>(1.0 / fps));
        if (deadline_ < now - period)
            deadline_ = now;
        // Counted from the old deadline while frames are on time, so oversleeping does not add up:
        // at 50 fps the deadlines stay 20 ms apart.
        deadline_ += period;
        time_.sleepUntil(deadline_);
        now = time_.now();
    }
    const float dt = std::chrono::duration<float>(now - last_).count();
    last_ = now;
    return dt;
}

} // namespace eng
