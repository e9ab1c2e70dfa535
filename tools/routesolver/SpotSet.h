#pragma once
// The standing spots the search has seen. A landing close to a known spot on the same support
// (within the merge distance along x) counts as that spot, so the search does not expand near copies.
#include "RouteTypes.h"

#include <vector>

namespace routesolver {

class SpotSet {
public:
    explicit SpotSet(float mergeDistance) : merge_(mergeDistance) {}

    // The index of a known spot that `s` merges with, or -1.
    int find(const Spot& s) const;
    // Adds `s` unless it merges with a known spot; returns the index of the spot that stands for it
    // and whether it was new.
    std::pair<int, bool> add(const Spot& s);

    const Spot& operator[](int i) const { return spots_[size_t(i)]; }
    int size() const { return int(spots_.size()); }
    float mergeDistance() const { return merge_; }

private:
    float merge_;
    std::vector<Spot> spots_;
};

// True when `a` and `b` stand on the same support within `distance` along x.
bool sameSpot(const Spot& a, const Spot& b, float distance);

} // namespace routesolver
