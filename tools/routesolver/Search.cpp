#include "Search.h"

#include <chrono>
#include <cstdio>
#include <queue>

namespace routesolver {

double nowSeconds()
{
    return std::chrono::duration<double>(std::chrono::steady_clock::now().time_since_epoch()).count();
}

const std::vector<Action>& actionsToTry()
{
    static const std::vector<Action> actions = [] {
        // Gentle first: when two actions reach the same spot, the one tried first stands for it, so
        // the route prefers a walk to a full jump that comes down hard on the same floor.
        std::vector<Action> a;
        for (int frames : {6, 12, 18, 25, 50, 250})
            for (int dir : {1, -1})
                a.push_back({Action::Kind::Walk, int8_t(dir), int16_t(frames)});
        for (int level : {5, 11, 17, 23, 29})
            for (int dir : {1, -1, 0})
                a.push_back({Action::Kind::Jump, int8_t(dir), int16_t(level)});
        return a;
    }();
    return actions;
}

namespace {

// Tasks handed out at once: enough to keep a few workers busy, small enough for the pipes.
constexpr size_t kBatch = 24;

struct Node {
    Spot spot;
    int parent = -1;
    Action via;
    bool hard = false;
    int hardLandings = 0; // on the way from the start
    int depth = 0;
};

struct Pending {
    float score;
    int hardLandings;
    int depth;
    int node;
    int action;
    // The queue pops the largest: the better score (Goal::score) first, then fewer hard landings,
    // then shallower, then the earlier action.
    bool operator<(const Pending& o) const
    {
        if (score != o.score)
            return score < o.score;
        if (hardLandings != o.hardLandings)
            return hardLandings > o.hardLandings;
        if (depth != o.depth)
            return depth > o.depth;
        if (node != o.node)
            return node > o.node;
        return action > o.action;
    }
};

} // namespace

bool Search::avoided(const Spot& from, const Action& action) const
{
    for (const Avoided& a : avoided_)
        if (a.action == action && sameSpot(a.from, from, merge_))
            return true;
    return false;
}

bool Search::run(const Spot& start, const Goal& goal, double deadline, SearchResult& out, std::string& error)
{
    out = SearchResult{};
    out.highest = start;
    SpotSet known(merge_);
    std::vector<Node> nodes;
    std::priority_queue<Pending> queue;
    const int actionCount = int(actionsToTry().size());
    auto addNode = [&](const Node& n) {
        nodes.push_back(n);
        const int id = int(nodes.size()) - 1;
        for (int a = 0; a < actionCount; ++a)
            queue.push({goal.score(n.spot), n.hardLandings, n.depth, id, a});
        if (n.spot.y > out.highest.y)
            out.highest = n.spot;
    };
    known.add(start);
    addNode({start, -1, {}, false, 0, 0});

    std::vector<Task> tasks;   // by task id
    std::vector<int> taskNode; // by task id: the node the task starts from
    std::vector<Task> batch;
    std::vector<Result> results;
    int goalNode = -1;
    // In batches of a fixed size, results taken in the order of the tasks: the search does not
    // depend on which worker answers first, so a run repeats exactly.
    while (goalNode < 0 && !queue.empty() && nowSeconds() < deadline) {
        batch.clear();
        while (batch.size() < kBatch && !queue.empty()) {
            const Pending p = queue.top();
            queue.pop();
            if (avoided(nodes[size_t(p.node)].spot, actionsToTry()[size_t(p.action)]))
                continue;
            Task t;
            t.id = int32_t(tasks.size());
            t.from = nodes[size_t(p.node)].spot;
            t.action = actionsToTry()[size_t(p.action)];
            tasks.push_back(t);
            taskNode.push_back(p.node);
            batch.push_back(t);
        }
        if (!pool_.run(batch, results, error))
            return false;
        for (const Result& r : results) {
            ++out.simulations;
            out.frames += r.landing.frames;
            const Landing& l = r.landing;
            if (verbose_)
                std::fprintf(stderr,
                             "task %d %s -> result %d (%.2f, %.2f) room %d support %d,%d..%d,%d frames %d\n",
                             r.id, describeAction(tasks[size_t(r.id)].action).c_str(), int(l.result),
                             l.spot.x, l.spot.y, l.spot.room, l.spot.support.minX, l.spot.support.minY,
                             l.spot.support.maxX, l.spot.support.maxY, l.frames);
            if (goalNode >= 0 || l.result != Landing::Result::Rested || l.spot.room < 0)
                continue;
            if (!known.add(l.spot).second)
                continue;
            const int parent = taskNode[size_t(r.id)];
            const Node& from = nodes[size_t(parent)];
            addNode({l.spot, parent, tasks[size_t(r.id)].action, l.hard, from.hardLandings + (l.hard ? 1 : 0),
                     from.depth + 1});
            if (goal.reachedBy(l.spot))
                goalNode = int(nodes.size()) - 1;
        }
    }
    out.spots = int(nodes.size());
    out.outOfTime = goalNode < 0 && !queue.empty();
    if (goalNode < 0)
        return true;
    out.found = true;
    for (int n = goalNode; nodes[size_t(n)].parent >= 0; n = nodes[size_t(n)].parent) {
        const Node& node = nodes[size_t(n)];
        out.steps.insert(out.steps.begin(),
                         {nodes[size_t(node.parent)].spot, node.via, node.spot, node.hard});
    }
    return true;
}

} // namespace routesolver
