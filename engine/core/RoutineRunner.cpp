/*
 * Drives coroutines as a list of entries, each holding the innermost routine of a chain of nested
 * awaits. start() and resumeDue() both go through step(), which resumes that leaf, moves down into
 * awaited children and back up to parents, and returns once the chain waits on time or a frame, or
 * has ended. Ended entries are only marked dead while any step is on the stack, because steps
 * refer to entries by index; compact() removes them later.
 */
#include "engine/core/RoutineRunner.h"

#include "engine/core/Time.h"

#include <algorithm>

namespace eng {
namespace {
// Clocks add float frame times in double; this keeps wait(0.5) at 0.02 s frames to 25 frames.
constexpr double kClockTolerance = 1e-6;
} // namespace

void RoutineRunner::start(const Component* owner, Routine routine)
{
    Routine::Handle h = routine.release();
    if (!h)
        return;
    Entry e;
    e.leaf = h;
    e.owner = owner;
    entries_.push_back(e);
    step(entries_.size() - 1);
}

// Destroys from the innermost routine outwards. The parent is read first, since destroying a
// coroutine frees its promise too.
void RoutineRunner::destroyChain(Routine::Handle leaf)
{
    while (leaf) {
        Routine::Handle parent = leaf.promise().parent;
        leaf.destroy();
        leaf = parent;
    }
}

void RoutineRunner::step(size_t index)
{
    Routine::Handle leaf = entries_[index].leaf;
    ++depth_;
    for (;;) {
        entries_[index].running = true;
        // Cleared so that a wait kind left from the previous suspension is not taken for a new
        // one.
        leaf.promise().waitKind = WaitKind::None;
        leaf.resume();
        // Looked up again after the resume: the routine may have started others, and a grown
        // vector moves its entries.
        Entry& e = entries_[index];
        e.running = false;
        // stopAll() or clear() was called from inside this routine. A running coroutine cannot be
        // destroyed, so they set the flag and the work is done here, once it has suspended.
        if (e.cancelled) {
            destroyChain(e.leaf);
            e.dead = true;
            break;
        }
        auto& p = leaf.promise();
        // A finished child hands control to its parent, which resumes in this same call without
        // losing a frame. A finished outermost routine ends the entry.
        if (p.done) {
            Routine::Handle parent = p.parent;
            leaf.destroy();
            if (!parent) {
                e.dead = true;
                break;
            }
            parent.promise().child = {};
            e.leaf = leaf = parent;
            continue;
        }
        if (p.waitKind == WaitKind::Child) {
            e.leaf = leaf = p.child;
            continue;
        }
        // A suspension that set no wait kind is treated as a wait for the next frame.
        e.kind = p.waitKind == WaitKind::None ? WaitKind::NextFrame : p.waitKind;
        e.frame = time_.frameCount();
        if (e.kind == WaitKind::GameSeconds)
            e.until = time_.time() + p.waitSeconds;
        else if (e.kind == WaitKind::RealSeconds)
            e.until = time_.realTime() + p.waitSeconds;
        break;
    }
    --depth_;
}

void RoutineRunner::resumeDue()
{
    // The count is fixed up front, so routines started during this pass are not visited by it.
    const size_t n = entries_.size();
    for (size_t i = 0; i < n; ++i) {
        const Entry& e = entries_[i];
        if (e.dead || e.cancelled || e.running)
            continue;
        bool due = false;
        switch (e.kind) {
        case WaitKind::GameSeconds:
            // The frame test makes even wait(0) last until a later frame.
            due = time_.time() >= e.until - kClockTolerance && time_.frameCount() > e.frame;
            break;
        case WaitKind::RealSeconds:
            due = time_.realTime() >= e.until - kClockTolerance && time_.frameCount() > e.frame;
            break;
        default:
            due = time_.frameCount() > e.frame;
            break;
        }
        if (due)
            step(i);
    }
    // Skipped when called from inside a routine, as the outer step() still relies on its index.
    if (depth_ == 0)
        compact();
}

void RoutineRunner::stopAll(const Component* owner)
{
    for (Entry& e : entries_) {
        if (e.owner != owner || e.dead)
            continue;
        if (e.running) {
            e.cancelled = true;
        } else {
            destroyChain(e.leaf);
            e.dead = true;
        }
    }
}

void RoutineRunner::compact()
{
    entries_.erase(std::remove_if(entries_.begin(), entries_.end(), [](const Entry& e) { return e.dead; }),
                   entries_.end());
}

void RoutineRunner::clear()
{
    for (Entry& e : entries_) {
        if (e.dead)
            continue;
        if (e.running) {
            e.cancelled = true;
            continue;
        }
        destroyChain(e.leaf);
        e.dead = true;
    }
    if (depth_ == 0)
        entries_.clear();
}

int RoutineRunner::count() const
{
    return int(std::count_if(entries_.begin(), entries_.end(),
                             [](const Entry& e) { return !e.dead && !e.cancelled; }));
}

int RoutineRunner::countOf(const Component* owner) const
{
    return int(std::count_if(entries_.begin(), entries_.end(), [owner](const Entry& e) {
        return e.owner == owner && !e.dead && !e.cancelled;
    }));
}

} // namespace eng
