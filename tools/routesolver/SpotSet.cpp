/*
 * Keeps spots in an append-only list, so an index once handed out stays valid.
 */
#include "SpotSet.h"

#include <cmath>

namespace routesolver {

bool sameSpot(const Spot& a, const Spot& b, float distance)
{
    // Height has its own fixed tolerance of 0.25, whatever distance is.
    return a.support == b.support && std::fabs(a.x - b.x) <= distance && std::fabs(a.y - b.y) <= 0.25f;
}

int SpotSet::find(const Spot& s) const
{
    // The first match wins, and newcomers are compared with stored spots only: with a merge
    // distance of 0.25, x = 0.2 merges into 0, yet 0.4 becomes a new spot.
    for (size_t i = 0; i < spots_.size(); ++i)
        if (sameSpot(spots_[i], s, merge_))
            return int(i);
    return -1;
}

std::pair<int, bool> SpotSet::add(const Spot& s)
{
    if (int i = find(s); i >= 0)
        return {i, false};
    spots_.push_back(s);
    return {int(spots_.size()) - 1, true};
}

} // namespace routesolver
