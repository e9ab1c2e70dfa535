#pragma once
// Holds a target frame rate when vertical sync does not: each frame ends one period after the last
// one's end, sleeping until then; a late frame starts a new schedule instead of making the next
// frames hurry to catch up. The clock and the sleep come from a TimeSource, so tests run the pacing
// on a clock of their own (the window uses the steady clock and a real sleep).
#include <chrono>

namespace eng {

class FramePacer {
public:
    using Clock = std::chrono::steady_clock;

    class TimeSource {
    public:
        virtual ~TimeSource() = default;
        virtual Clock::time_point now() = 0;
        virtual void sleepUntil(Clock::time_point when) = 0;
    };
    // The steady clock and a real sleep.
    static TimeSource& realTime();

    explicit FramePacer(TimeSource& time = realTime()) : time_(time) {}

    // Starts the schedule now (the first frame is measured from here).
    void start();
    // Ends a frame: with `fps` > 0 and `pace` (vertical sync off) sleeps until the frame's end.
    // Returns the real seconds since the previous call (or since start()).
    float endFrame(int fps, bool pace);

private:
    TimeSource& time_;
    Clock::time_point last_{}, deadline_{};
};

} // namespace eng
