#pragma once
// Reusable lists of the objects that one activation change switches on and off. The hooks that run
// for them may switch other objects, so each nesting level leases lists of its own; the lists keep
// their capacity, so switching rooms on and off in steady play allocates nothing.
#include <cstddef>
#include <memory>
#include <vector>

namespace eng {

class Object;

class ActivationScratch {
public:
    struct Lists {
        std::vector<Object*> on, off;
    };

    // Empty lists for one activation change, returned when the lease ends.
    class Lease {
    public:
        explicit Lease(ActivationScratch& s) : scratch_(s), lists_(s.take()) {}
        ~Lease() { --scratch_.depth_; }
        Lease(const Lease&) = delete;
        Lease& operator=(const Lease&) = delete;
        std::vector<Object*>& on() { return lists_.on; }
        std::vector<Object*>& off() { return lists_.off; }

    private:
        ActivationScratch& scratch_;
        Lists& lists_;
    };

private:
    Lists& take()
    {
        if (depth_ == levels_.size())
            levels_.push_back(std::make_unique<Lists>()); // held by pointer: deeper levels never move it
        Lists& l = *levels_[depth_++];
        l.on.clear();
        l.off.clear();
        return l;
    }

    std::vector<std::unique_ptr<Lists>> levels_;
    std::size_t depth_ = 0;
};

} // namespace eng
