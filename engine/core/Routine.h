#pragma once
// Timed routines: C++20 coroutines started by a component. A routine runs at once up to its first
// wait, then resumes after the per-frame handlers of the frame in which its wait ends.
//
//   Routine Door::Close() { co_await wait(0.5f); closed = true; }
//
// Waits: wait(s) in game time (stands still at time scale 0, stretches in slow motion), waitReal(s)
// in real time, nextFrame(). `co_await` on another Routine runs it to its end first.
#include <coroutine>
#include <cstddef>
#include <exception>
#include <utility>

namespace eng {

enum class WaitKind { None, GameSeconds, RealSeconds, NextFrame, Child };

class Routine {
public:
    struct promise_type {
        WaitKind waitKind = WaitKind::None;
        double waitSeconds = 0;
        std::coroutine_handle<promise_type> child;  // the nested routine this one waits for
        std::coroutine_handle<promise_type> parent; // set on a nested routine
        bool done = false;

        // Coroutine frames come from a pool of reused blocks (RoutineFrames.cpp): a routine started
        // every jump or every stun costs no heap allocation once its size of frame has been seen.
        static void* operator new(std::size_t size);
        static void operator delete(void* frame, std::size_t size) noexcept;

        Routine get_return_object()
        {
            return Routine(std::coroutine_handle<promise_type>::from_promise(*this));
        }
        std::suspend_always initial_suspend() noexcept { return {}; }
        struct FinalAwaiter {
            bool await_ready() noexcept { return false; }
            void await_suspend(std::coroutine_handle<promise_type> h) noexcept { h.promise().done = true; }
            void await_resume() noexcept {}
        };
        FinalAwaiter final_suspend() noexcept { return {}; }
        void return_void() {}
        void unhandled_exception() { std::terminate(); }
    };
    using Handle = std::coroutine_handle<promise_type>;

    Routine() = default;
    explicit Routine(Handle h) : handle_(h) {}
    Routine(Routine&& o) noexcept : handle_(std::exchange(o.handle_, {})) {}
    Routine& operator=(Routine&& o) noexcept
    {
        if (this != &o) {
            if (handle_)
                handle_.destroy();
            handle_ = std::exchange(o.handle_, {});
        }
        return *this;
    }
    Routine(const Routine&) = delete;
    Routine& operator=(const Routine&) = delete;
    ~Routine()
    {
        if (handle_)
            handle_.destroy();
    }

    // Gives up ownership of the coroutine (the routine runner takes it).
    Handle release() { return std::exchange(handle_, {}); }
    bool valid() const { return bool(handle_); }

    // Awaiting a routine runs it as a nested step of the awaiting one.
    bool await_ready() const noexcept { return !handle_; }
    void await_suspend(Handle outer) noexcept
    {
        Handle inner = release();
        inner.promise().parent = outer;
        outer.promise().child = inner;
        outer.promise().waitKind = WaitKind::Child;
    }
    void await_resume() const noexcept {}

private:
    Handle handle_;
};

struct WaitAwaiter {
    WaitKind kind;
    double seconds;
    bool await_ready() const noexcept { return false; }
    void await_suspend(Routine::Handle h) const noexcept
    {
        h.promise().waitKind = kind;
        h.promise().waitSeconds = seconds;
    }
    void await_resume() const noexcept {}
};

// Waits `seconds` of game time.
inline WaitAwaiter wait(double seconds)
{
    return {WaitKind::GameSeconds, seconds};
}
// Waits `seconds` of real time, whatever the time scale.
inline WaitAwaiter waitReal(double seconds)
{
    return {WaitKind::RealSeconds, seconds};
}
// Waits until the next frame.
inline WaitAwaiter nextFrame()
{
    return {WaitKind::NextFrame, 0};
}

} // namespace eng
