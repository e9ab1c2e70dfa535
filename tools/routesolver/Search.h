#pragma once
// Best-first search for a way up. Nodes are standing spots; from each spot every action of
// actionsToTry() is simulated by the workers (teleport, act, run to rest), and each landing that does
// not merge with a known spot becomes a new node. The spot that scores best for the goal is expanded
// first (the highest on a climb, the closest on the way to a thing to touch; then the one reached with
// fewer hard landings, then in fewer steps), so the search heads greedily for the goal and falls back
// on other spots only when the better ones lead nowhere new. It ends at the first landing at the goal.
#include "RouteTypes.h"
#include "SpotSet.h"
#include "WorkerPool.h"

#include <cmath>

#include <vector>

namespace routesolver {

// Every action tried from a spot: jumps at each charge level whose forces differ (the levels between
// them keep the forces of the level below, so they fly the same), straight and to both sides; and
// walks both ways, short ones to shift the take-off and long ones to reach an edge and drop.
const std::vector<Action>& actionsToTry();

// Where a route ends: at rest in `room`, at `minY` or higher; or, for a goal at a thing to touch (a
// crystal, a trigger), at rest with the hero's feet inside `area` (the thing's box grown by the hero's
// own extent, so resting there means the hero overlaps it).
struct Goal {
    int room = 0;
    float minY = -1e30f;
    bool hasArea = false;
    float minX = 0, maxX = 0, areaMinY = 0, maxY = 0;

    bool reachedBy(const Spot& s) const
    {
        if (hasArea)
            return s.room >= 0 && minX <= s.x && s.x <= maxX && areaMinY <= s.y && s.y <= maxY;
        return s.room == room && s.y >= minY;
    }
    // The search expands the spot with the highest score first: the highest spot on a climb, the
    // closest one (height first) on the way to an area.
    float score(const Spot& s) const
    {
        if (!hasArea)
            return s.y;
        const float cx = (minX + maxX) * 0.5f, cy = (areaMinY + maxY) * 0.5f;
        return -(std::fabs(cy - s.y) + 0.5f * std::fabs(cx - s.x));
    }
};

struct RouteStep {
    Spot from;
    Action action;
    Spot to;
    bool hard = false;
};

struct SearchResult {
    bool found = false;
    std::vector<RouteStep> steps; // from the start spot to the goal
    Spot highest;                 // the highest spot reached (found or not)
    int spots = 0;                // spots expanded or queued
    long long simulations = 0;
    long long frames = 0; // simulated frames, all workers
    bool outOfTime = false;
};

class Search {
public:
    // `verbose`: one line per simulation on stderr.
    Search(WorkerPool& pool, float mergeDistance, bool verbose = false)
        : pool_(pool), merge_(mergeDistance), verbose_(verbose)
    {
    }

    // Searches from `start` until a landing at `goal`, until every spot is expanded, or until
    // `deadline` (steady-clock seconds, see nowSeconds()) passes. False with one line when a worker fails.
    bool run(const Spot& start, const Goal& goal, double deadline, SearchResult& out, std::string& error);

    // Never again tries `action` from spots merging with `from`: the continuous run did it there and
    // landed elsewhere than planned (a branch that broke under the waiting hero, an enemy in the
    // way), so planning it again would only repeat the detour.
    void avoid(const Spot& from, const Action& action) { avoided_.push_back({from, action}); }

private:
    struct Avoided {
        Spot from;
        Action action;
    };
    bool avoided(const Spot& from, const Action& action) const;

    WorkerPool& pool_;
    float merge_;
    bool verbose_;
    std::vector<Avoided> avoided_;
};

// Seconds on the steady clock.
double nowSeconds();

} // namespace routesolver
