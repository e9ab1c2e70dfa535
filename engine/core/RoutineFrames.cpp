// The pool behind routine frames. Blocks are kept per size class on a free list of the thread that
// released them and handed out again; a class that has none takes a new block from the heap. The
// pool only grows to the most routines alive at once, so steady play allocates nothing. Frames
// larger than the biggest class go straight to the heap.
#include "engine/core/Routine.h"

#include <new>

namespace eng {
namespace {

constexpr std::size_t kGrain = 64;
constexpr std::size_t kClasses = 32; // frames up to 2 KiB are pooled

struct FreeBlock {
    FreeBlock* next;
};

class FramePool {
public:
    ~FramePool()
    {
        for (FreeBlock*& head : free_)
            while (head) {
                FreeBlock* b = head;
                head = b->next;
                ::operator delete(b);
            }
        gone_ = true;
    }

    static std::size_t classOf(std::size_t size) { return (size + kGrain - 1) / kGrain; }

    void* take(std::size_t size)
    {
        const std::size_t c = classOf(size);
        if (c >= kClasses)
            return ::operator new(size);
        if (FreeBlock* b = free_[c]) {
            free_[c] = b->next;
            return b;
        }
        return ::operator new(c* kGrain);
    }

    void give(void* p, std::size_t size)
    {
        const std::size_t c = classOf(size);
        if (c >= kClasses) {
            ::operator delete(p);
            return;
        }
        auto* b = static_cast<FreeBlock*>(p);
        b->next = free_[c];
        free_[c] = b;
    }

    // True once the thread's pool has been torn down (a frame released during thread exit).
    static thread_local bool gone_;

private:
    FreeBlock* free_[kClasses] = {};
};

thread_local bool FramePool::gone_ = false;
thread_local FramePool pool;

} // namespace

void* Routine::promise_type::operator new(std::size_t size)
{
    if (FramePool::gone_)
        return ::operator new(size);
    return pool.take(size);
}

void Routine::promise_type::operator delete(void* frame, std::size_t size) noexcept
{
    if (FramePool::gone_) {
        ::operator delete(frame);
        return;
    }
    pool.give(frame, size);
}

} // namespace eng
