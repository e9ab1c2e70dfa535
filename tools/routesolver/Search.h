#pragma once
// Best-first search for a way up. Nodes are standing spots; from each spot every action of
// actionsToTry() is simulated by the workers (teleport, act, run to rest), and each landing that does
// not merge with a known spot becomes a new node. The highest spot is expanded first (then the one
// reached with fewer hard landings, then in fewer steps), so the search climbs greedily and falls back on
// lower spots only when the higher ones lead nowhere new. It ends at the first landing at the goal.
#include "RouteTypes.h"
#include "SpotSet.h"
#include "WorkerPool.h"

#include <vector>

namespace routesolver {

// Every action tried from a spot: jumps at each charge level whose forces differ (the levels between
// them keep the forces of the level below, so they fly the same), straight and to both sides; and
// walks both ways, short ones to shift the take-off and long ones to reach an edge and drop.
const std::vector<Action>& actionsToTry();

// Where a route ends: at rest in `room`, at `minY` or higher.
struct Goal {
    int room = 0;
    float minY = -1e30f;
    bool reachedBy(const Spot& s) const { return s.room == room && s.y >= minY; }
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

private:
    WorkerPool& pool_;
    float merge_;
    bool verbose_;
};

// Seconds on the steady clock.
double nowSeconds();

} // namespace routesolver
