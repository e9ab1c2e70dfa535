#pragma once
// Runs the timed routines of one scene: starts them, resumes those whose wait has passed
// (FramePhase::Routines) and ends them with their component.
#include "engine/core/Routine.h"

#include <cstdint>
#include <vector>

namespace eng {

class Component;
class Time;

class RoutineRunner {
public:
    explicit RoutineRunner(const Time& time) : time_(time) {}
    ~RoutineRunner() { clear(); }
    RoutineRunner(const RoutineRunner&) = delete;
    RoutineRunner& operator=(const RoutineRunner&) = delete;

    // Runs `routine` at once up to its first wait; `owner` ends it by stopAll or its own end.
    void start(const Component* owner, Routine routine);
    // Resumes every routine whose wait has passed; routines started meanwhile wait for a later frame.
    void resumeDue();
    // Ends every routine of `owner` (one that is running right now ends at its next wait).
    void stopAll(const Component* owner);
    void clear();
    // Routines not yet finished.
    int count() const;
    int countOf(const Component* owner) const;

private:
    struct Entry {
        Routine::Handle leaf;
        const Component* owner = nullptr;
        WaitKind kind = WaitKind::None;
        double until = 0;
        uint64_t frame = 0;
        bool running = false;
        bool cancelled = false;
        bool dead = false;
    };
    void step(size_t index);
    static void destroyChain(Routine::Handle leaf);
    void compact();

    const Time& time_;
    std::vector<Entry> entries_;
    int depth_ = 0;
};

} // namespace eng
