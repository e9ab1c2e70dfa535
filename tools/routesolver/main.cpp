// emberleap_routesolver: finds a way up through the rooms of a scene with the game's own hero,
// components and physics, prints it room by room and writes it as an input script.
//
// How it works
// - Worker processes (--jobs) each load the scene headless through the same Engine and asset folder
//   as the game. A task is one action from one standing spot: the worker teleports the hero there,
//   raises the room check so the spot's rooms are active, clears the hero's motion state
//   (Movement::resetMotion), lets it come to rest, performs the action and runs until the hero rests
//   again (on the ground, still, not stunned, no charge, for a few frames) or is lost.
// - Actions (Search.h): jumps at the charge levels 5, 11, 17, 23 and 29 (the levels in between fly
//   like the one below), straight and to both sides, and walks of a few lengths both ways (a walk
//   lets go of the key once the hero is airborne, so long walks step off edges).
// - Search: best-first over standing spots, the highest first; a landing within a short distance of
//   a known spot on the same support merges with it. Tasks go out in batches of a fixed size, task i
//   of a batch to worker i, and results are taken in task order, so for a given --jobs a run
//   repeats exactly (the same route on every machine and every CI run). The search ends at the first rest in
//   the goal room, when nothing is left to expand, or when the budget runs out.
// - Closed loop: teleports leave Box2D's contact caches and warm starting different from a
//   continuous run, so the route is re-simulated in this process in one run from the real start
//   (the frame-1 placement is the only teleport). Each step starts as soon as the hero rests; a
//   landing beside the planned spot on the same support is walked back onto the plan; when a landing
//   differs otherwise (another support), the search runs again from where the hero actually rests (with
//   freshly forked workers, so no search sees what earlier tasks left in a worker's scene), and that
//   action from that spot is never planned again. A step that
//   leaves the hero moving longer than the workers would wait is given more time and planned on from where it
//   rests. The written script is exactly what that run did: frame-1 placement, then hold/release lines at
//   --dt 0.02, then quit.
// - "start" is where a new run begins: the game's start position when the scene has a save point
//   (it places the hero from the progress keys that New Game writes), else where the scene puts
//   the hero. "respawn" is the fixed respawn point. The goal is resting anywhere in the goal room, or
//   with --above at that height or higher (a room's top ledge).
//
// - With --crystals the run first takes every crystal of the scene not yet taken (the lowest first)
//   and touches the trigger that opens the way at the top, each a goal of its own: a search heads for
//   the thing's box (closest spots first) and the run waits there while the way opens (the block of
//   rooms sliding in). Before every search the workers replay the run so far (its script), so their
//   scenes stand where this run does. The rooms of the block, outside the level's lists, count after
//   the map's rooms (so --to-top is the lair), found wherever they have moved.
//
// Known limit: moving platforms and enemies are simulated but not predicted: the search sees them
// wherever they happen to be in each worker, and the closed loop corrects what that gets wrong.
#include "Search.h"
#include "SolverOptions.h"
#include "SpotSet.h"

#include "engine/core/Log.h"
#include "engine/platform/Paths.h"
#include "game/world/ProgressKeys.h"

#include <signal.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

namespace {

using namespace routesolver;

constexpr int kExitNotFound = 1;
constexpr int kExitBadCommandLine = 2;
constexpr int kExitBadAsset = 3;
// Landings closer than this on the same support count as one spot (the search keeps the first); a
// continuous run that lands farther than kDivergeDistance from the plan plans again.
constexpr float kMergeDistance = 0.25f;
constexpr float kDivergeDistance = 0.4f;
constexpr int kMaxReplans = 40;
constexpr int kLongSettleFrames = 1500;
constexpr int kWalkBackTries = 3;

std::string at(const Spot& s)
{
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%.2f, %.2f)", s.x, s.y);
    return buf;
}

void printRoute(const std::vector<RouteStep>& steps)
{
    int room = -2;
    for (const RouteStep& s : steps) {
        if (s.from.room != room) {
            room = s.from.room;
            std::printf("room %d\n", room);
        }
        std::printf("  %-16s %-24s -> %s%s%s\n", at(s.from).c_str(), describeAction(s.action).c_str(),
                    at(s.to).c_str(), s.to.room != room ? (" room " + std::to_string(s.to.room)).c_str() : "",
                    s.hard ? "  (hard landing)" : "");
    }
}

// A landing on the planned support but beside the planned spot: short walks along the support bring
// the hero back onto the plan (cheaper than planning again). False when that does not work.
bool walkBack(Simulator& sim, const Spot& planned, Spot& here, std::vector<RouteStep>& done, Spot& highest)
{
    for (int tries = 0; tries < kWalkBackTries; ++tries) {
        if (!(here.support == planned.support))
            return false;
        const float dx = planned.x - here.x;
        if (std::fabs(dx) <= kMergeDistance)
            return true;
        // About 0.06 units a frame once the steering is up, plus a few frames to get there.
        const int frames = std::clamp(int(std::fabs(dx) / 0.06f) + 4, 6, 200);
        const Action walk{Action::Kind::Walk, int8_t(dx > 0 ? 1 : -1), int16_t(frames)};
        if (sim.crouchedAtRest())
            return false; // no walk moves a crouched hero: plan again, which stands it up first
        const Landing l = sim.perform(walk);
        if (l.result != Landing::Result::Rested || l.spot.room < 0)
            return false;
        done.push_back({here, walk, l.spot, l.hard});
        here = l.spot;
        if (here.y > highest.y)
            highest = here;
    }
    return here.support == planned.support && std::fabs(planned.x - here.x) <= kMergeDistance;
}

int fail(int status, const std::string& line)
{
    std::fprintf(stderr, "emberleap_routesolver: %s\n", line.c_str());
    return status;
}

} // namespace

int main(int argc, char** argv)
{
    ::signal(SIGPIPE, SIG_IGN);
    std::string error;
    std::optional<SolverOptions> opts = parseSolverCommandLine(argc, argv, error);
    if (!opts)
        return fail(kExitBadCommandLine, error);
    if (opts->help) {
        std::fputs(solverHelp(), stdout);
        return 0;
    }
    eng::Log::setMinLevel(eng::LogLevel::Error);
    const double began = nowSeconds();
    const double deadline = began + opts->budget;

    const SimConfig workerConfig{eng::assetDir(), opts->dataDir, opts->scene, {}, 0};
    SimConfig config = workerConfig;
    // Workers first: this process has loaded nothing yet, so they start clean.
    WorkerPool pool;
    if (!pool.start(opts->jobs, workerConfig, error))
        return fail(kExitBadAsset, error);
    // This run plays on its own copy too: the replay starts from the folder as it was.
    struct Copy {
        std::string path;
        ~Copy()
        {
            if (!path.empty())
                removeProgressCopy(path);
        }
    } ownProgress;
    if (!opts->dataDir.empty())
        config.dataDir = ownProgress.path = copyProgressFolder(opts->dataDir, "run");
    Simulator sim;
    if (!sim.load(config, error))
        return fail(kExitBadAsset, error);

    float fromX = opts->fromX, fromY = opts->fromY;
    if (opts->from == SolverOptions::From::Start) {
        const eng::Vec2 p = sim.heroPosition();
        fromX = sim.hasSavePoint() ? game::kStartX : p.x;
        fromY = sim.hasSavePoint() ? game::kStartY : p.y;
    } else if (opts->from == SolverOptions::From::Respawn) {
        fromX = game::kRespawnX;
        fromY = game::kRespawnY;
    }
    if (sim.roomAt(fromX, fromY) < 0)
        return fail(kExitBadCommandLine, "--from: (" + scriptNumber(fromX) + ", " + scriptNumber(fromY) +
                                             ") lies in no room of " + opts->scene);
    if (opts->toRoom >= sim.roomCount())
        return fail(kExitBadCommandLine, "--to-room " + std::to_string(opts->toRoom) + ": " + opts->scene +
                                             " has rooms 0 to " + std::to_string(sim.roomCount() - 1));
    Goal goal;
    goal.room = opts->toRoom >= 0 ? opts->toRoom : sim.roomCount() - 1;
    if (opts->hasAbove)
        goal.minY = opts->above;
    const std::string goalText = "room " + std::to_string(goal.room) +
                                 (opts->hasAbove ? " at y >= " + scriptNumber(opts->above) : std::string());

    ScriptRecorder script;
    script.comment("Route through " + opts->scene + " to " + goalText +
                   ", written by emberleap_routesolver.");
    script.comment("Replay: emberleap --headless --dt 0.02 --ads never --scene " + opts->scene +
                   " --data-dir " +
                   (opts->dataDir.empty() ? std::string("EMPTY_DIR") : "COPY_OF_" + opts->dataDir) +
                   " --input THIS_FILE");
    sim.setRecorder(&script);
    sim.placeAtStart(fromX, fromY);
    Landing first = sim.settle();
    if (first.result != Landing::Result::Rested)
        return fail(kExitNotFound, "the hero does not come to rest at (" + scriptNumber(fromX) + ", " +
                                       scriptNumber(fromY) + ")");

    std::printf("route through %s from %s in room %d to %s (boundary %s)\n", opts->scene.c_str(),
                at(first.spot).c_str(), first.spot.room, goalText.c_str(),
                sim.boundaryPath(goal.room).c_str());
    Search search(pool, kMergeDistance, opts->verbose);
    std::vector<RouteStep> done;
    Spot here = first.spot;
    Spot highest = here;
    int replans = 0, spots = 0;
    long long simulations = 0, simFrames = 0;
    std::string stuck;
    bool restartWorkers = false;

    // Heads for one goal from where the run stands: search, play the plan in this process, plan
    // again from where the hero really rests when the landing differs. Workers replay the run so far
    // before each search, so their scenes stand where this run does (crystals taken, a way opened).
    auto climb = [&](const Goal& g) {
        bool reached = g.reachedBy(here);
        while (!reached) {
            if (restartWorkers) {
                SimConfig now = workerConfig;
                now.prelude = script.text();
                now.preludeFrames = sim.nextFrame() - 1;
                if (!pool.restart(now, error))
                    return false;
            }
            restartWorkers = true;
            SearchResult plan;
            if (!search.run(here, g, deadline, plan, error))
                return false;
            spots += plan.spots;
            simulations += plan.simulations;
            simFrames += plan.frames;
            if (plan.highest.y > highest.y)
                highest = plan.highest;
            if (!plan.found) {
                stuck = plan.outOfTime ? "the budget ran out" : "no action from any reachable spot leads on";
                return true;
            }
            bool diverged = false;
            for (const RouteStep& step : plan.steps) {
                if (sim.crouchedAtRest() && step.action.kind == Action::Kind::Walk) {
                    // A crouch left by a swallowed release: a hop in place (the next press jumps
                    // as from any rest) stands the hero up where the plan expects it.
                    const Action hop{Action::Kind::Jump, 0, 5};
                    const Landing h = sim.perform(hop);
                    if (h.result != Landing::Result::Rested || h.spot.room < 0) {
                        stuck =
                            "the hero was lost after a hop in place at " + at(here) + ", " + sim.restState();
                        return true;
                    }
                    done.push_back({here, hop, h.spot, h.hard});
                    here = h.spot;
                }
                const Spot before = here;
                Landing l = sim.perform(step.action);
                if (l.result != Landing::Result::Rested) {
                    // Still moving when the workers' run would have stopped (a slide, a long fall):
                    // give it longer, then plan again from wherever it rests.
                    const int frames = l.frames;
                    const bool hard = l.hard;
                    l = sim.settle(kLongSettleFrames);
                    l.frames += frames;
                    l.hard = l.hard || hard;
                }
                if (l.result != Landing::Result::Rested || l.spot.room < 0) {
                    stuck = "the hero was lost after " + describeAction(step.action) + " from " + at(here) +
                            ", " + sim.restState();
                    return true;
                }
                done.push_back({here, step.action, l.spot, l.hard});
                here = l.spot;
                if (here.y > highest.y)
                    highest = here;
                if (g.reachedBy(here)) {
                    reached = true;
                    break;
                }
                if (!sameSpot(l.spot, step.to, kDivergeDistance) &&
                    !walkBack(sim, step.to, here, done, highest)) {
                    if (!(l.spot.support == step.to.support))
                        search.avoid(before, step.action);
                    diverged = true;
                    break;
                }
            }
            if (diverged && ++replans > kMaxReplans) {
                stuck = "the continuous run kept leaving the plan";
                return true;
            }
        }
        return true;
    };

    // With --crystals: every crystal not yet taken, lowest first, then the trigger that opens the
    // way at the top; each is a goal of its own before the last one.
    const eng::Bounds hero = sim.heroExtent();
    for (const Waypoint& w : opts->crystals ? sim.waypoints() : std::vector<Waypoint>{}) {
        Goal g;
        g.hasArea = true;
        g.minX = w.box.min.x - hero.max.x;
        g.maxX = w.box.max.x - hero.min.x;
        g.areaMinY = w.box.min.y - hero.max.y;
        g.maxY = w.box.max.y - hero.min.y;
        if (!climb(g))
            return fail(kExitBadAsset, error);
        if (!stuck.empty())
            break;
        if (!sim.waypointDone(w)) {
            stuck = "the hero rests at " + at(here) + " by " + w.name + " but did not take it";
            break;
        }
        const int waited = sim.waitForOpenings(kLongSettleFrames);
        std::printf(
            "took %s at %s%s\n", (w.key.empty() ? w.name : w.key).c_str(), at(here).c_str(),
            waited > 0 ? (", waited " + std::to_string(waited) + " frames for the way to open").c_str() : "");
    }
    if (stuck.empty() && !climb(goal))
        return fail(kExitBadAsset, error);
    const bool found = stuck.empty() && goal.reachedBy(here);
    const long long lastFrame = sim.nextFrame() - 1;
    script.quitAt(lastFrame);

    printRoute(done);
    int hard = 0;
    for (const RouteStep& s : done)
        hard += s.hard ? 1 : 0;
    const double wall = nowSeconds() - began;
    if (found) {
        std::printf("reached room %d at %s: %zu steps, %lld frames (%.1f s of play), %d hard landings\n",
                    goal.room, at(here).c_str(), done.size(), lastFrame,
                    double(lastFrame) * Simulator::kFrameTime, hard);
    } else {
        std::printf("no route to %s: highest room reached %d at %s; stuck at %s in room %d: %s\n",
                    goalText.c_str(), highest.room, at(highest).c_str(), at(here).c_str(), here.room,
                    stuck.c_str());
    }
    std::printf("search: %d spots, %lld simulations, %lld frames simulated, %d replans, %.1f s on %d jobs\n",
                spots, simulations, simFrames, replans, wall, pool.size());
    // Without a route the script still holds the run up to where it got stuck, to replay and look.
    if (!found)
        script.comment("No route: the run ends where the hero got stuck.");
    if (!opts->script.empty() && !script.write(opts->script, error))
        return fail(kExitBadCommandLine, error);
    return found ? 0 : kExitNotFound;
}
