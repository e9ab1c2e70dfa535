#pragma once
// Worker processes that each load the scene once and then simulate one action at a time from a
// given spot (teleport, act, run to rest). Processes, not threads: the game's class-wide flags are
// per process. Tasks and results travel as fixed-size records through pipes.
#include "RouteTypes.h"
#include "Simulator.h"

#include <sys/types.h>

#include <string>
#include <vector>

namespace routesolver {

struct Task {
    int32_t id = 0;
    Spot from;
    Action action;
};

struct Result {
    int32_t id = 0;
    Landing landing;
};

// Copies the progress folder `dir` (when it exists) to a fresh temporary folder named after this
// process and `tag`, and returns the copy's path: the solver's runs never write the original.
std::string copyProgressFolder(const std::string& dir, const std::string& tag);
// Removes a folder made by copyProgressFolder.
void removeProgressCopy(const std::string& copy);

class WorkerPool {
public:
    WorkerPool() = default;
    ~WorkerPool();
    WorkerPool(const WorkerPool&) = delete;
    WorkerPool& operator=(const WorkerPool&) = delete;

    // Forks `jobs` workers and waits until each has loaded the scene; false with one line. Call it
    // before this process loads a scene of its own.
    bool start(int jobs, const SimConfig& config, std::string& error);

    // Ends the workers and forks fresh ones: each search starts from scenes just loaded, so no
    // worker carries what earlier tasks left behind. False with one line.
    bool restart(const SimConfig& config, std::string& error);

    int size() const { return int(workers_.size()); }
    // Runs a batch: task i on worker i % size(), results in the tasks' order. Which worker runs a
    // task, and so what it ran before, depends only on the batch: a search replays exactly.
    // False with one line when a worker died.
    bool run(const std::vector<Task>& tasks, std::vector<Result>& results, std::string& error);

private:
    struct Worker {
        pid_t pid = -1;
        int toWorker = -1;   // write end
        int fromWorker = -1; // read end
        std::string dataDir; // private copy of the progress folder, removed at the end
    };
    void stop();
    std::vector<Worker> workers_;
};

} // namespace routesolver
