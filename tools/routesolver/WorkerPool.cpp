/*
 * Runs simulations in forked child processes, each joined to the parent by two pipes: tasks go
 * down one, and a load report followed by results comes up the other. start() forks the children
 * and collects their reports, run() deals out a batch and gathers the answers, and stop() closes
 * the pipes, which is what tells a child to leave. Records cross as raw bytes without any framing,
 * so both sides must write and read the same types in the same order.
 */
#include "WorkerPool.h"

#include "engine/core/Log.h"

#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <filesystem>
#include <type_traits>

namespace routesolver {
namespace {

// The records are sent as plain memory, so a member that owns storage, such as a string, would
// arrive as a pointer that means nothing in the other process.
static_assert(std::is_trivially_copyable_v<Task> && std::is_trivially_copyable_v<Result>);

// Loops because write() may take only part of the data or be interrupted by a signal before taking
// any.
bool writeAll(int fd, const void* data, size_t n)
{
    const char* p = static_cast<const char*>(data);
    while (n > 0) {
        ssize_t w = ::write(fd, p, n);
        if (w < 0 && errno == EINTR)
            continue;
        // main() ignores SIGPIPE, so writing to a worker that has ended fails here instead of
        // killing the solver.
        if (w <= 0)
            return false;
        p += w;
        n -= size_t(w);
    }
    return true;
}

bool readAll(int fd, void* data, size_t n)
{
    char* p = static_cast<char*>(data);
    while (n > 0) {
        ssize_t r = ::read(fd, p, n);
        if (r < 0 && errno == EINTR)
            continue;
        // Zero means the other side has closed its end. For a worker waiting for a task this is
        // the normal signal to finish.
        if (r <= 0)
            return false;
        p += r;
        n -= size_t(r);
    }
    return true;
}

// The load report a worker sends once: ok, or one line of error.
struct Ready {
    bool ok = false;
    char error[480] = {};
};

[[noreturn]] void runWorker(int in, int out, const SimConfig& config)
{
    eng::Log::setMinLevel(eng::LogLevel::Error);
    Simulator sim;
    Ready ready;
    std::string error;
    ready.ok = sim.load(config, error);
    // Copies at most 479 characters; the array starts zeroed, so its last byte still ends a longer
    // message.
    std::strncpy(ready.error, error.c_str(), sizeof ready.error - 1);
    if (!writeAll(out, &ready, sizeof ready) || !ready.ok)
        _exit(1);
    Task t;
    while (readAll(in, &t, sizeof t)) {
        sim.teleport(t.from);
        Result r;
        r.id = t.id;
        r.landing = sim.settle(60);
        // The first settle only tests the starting spot. If the hero rests there, the action's
        // landing replaces that result.
        if (r.landing.result == Landing::Result::Rested)
            r.landing = sim.perform(t.action);
        else
            r.landing.result = Landing::Result::Lost; // the spot does not hold the hero
        if (!writeAll(out, &r, sizeof r))
            break;
    }
    // _exit leaves without running the exit handlers or flushing the stdio buffers that the child
    // inherited from the parent.
    _exit(0);
}

} // namespace

std::string copyProgressFolder(const std::string& dir, const std::string& tag)
{
    namespace fs = std::filesystem;
    std::error_code ec;
    const fs::path copy =
        fs::temp_directory_path(ec) / ("emberleap_routesolver_" + std::to_string(::getpid()) + "_" + tag);
    // The process id in the name can come round again, so a leftover folder is cleared first to
    // keep old files from mixing with the new copy.
    fs::remove_all(copy, ec);
    if (fs::exists(dir, ec))
        fs::copy(dir, copy, fs::copy_options::recursive, ec);
    return copy.string();
}

void removeProgressCopy(const std::string& copy)
{
    std::error_code ec;
    std::filesystem::remove_all(copy, ec);
}

WorkerPool::~WorkerPool()
{
    stop();
}

bool WorkerPool::start(int jobs, const SimConfig& config, std::string& error)
{
    // All workers are forked before any report is awaited, so they load the scene side by side.
    for (int i = 0; i < jobs; ++i) {
        int down[2], up[2];
        if (::pipe(down) != 0 || ::pipe(up) != 0) {
            error = std::string("cannot make a pipe for a worker: ") + std::strerror(errno);
            return false;
        }
        Worker w;
        SimConfig own = config;
        if (!config.dataDir.empty()) {
            // Copied before the fork so that the parent knows the path and can remove it in
            // stop(). The index keeps the names apart: worker0, worker1 and so on.
            w.dataDir = copyProgressFolder(config.dataDir.string(), "worker" + std::to_string(i));
            own.dataDir = w.dataDir;
        }
        pid_t pid = ::fork();
        if (pid < 0) {
            error = std::string("cannot start a worker: ") + std::strerror(errno);
            return false;
        }
        if (pid == 0) {
            ::close(down[1]);
            ::close(up[0]);
            // The child inherits the parent's ends of the earlier workers' pipes. If it kept a
            // write end open, that earlier worker would not see end of file when the parent closes
            // its own, and stop() would wait on it.
            for (const Worker& other : workers_) {
                ::close(other.toWorker);
                ::close(other.fromWorker);
            }
            runWorker(down[0], up[1], own);
        }
        ::close(down[0]);
        ::close(up[1]);
        w.pid = pid;
        w.toWorker = down[1];
        w.fromWorker = up[0];
        workers_.push_back(w);
    }
    for (Worker& w : workers_) {
        Ready ready;
        // The report has to be taken off the pipe before run() reads results from it.
        if (!readAll(w.fromWorker, &ready, sizeof ready)) {
            error = "a worker ended while loading the scene";
            return false;
        }
        if (!ready.ok) {
            error = ready.error;
            return false;
        }
    }
    return true;
}

bool WorkerPool::run(const std::vector<Task>& tasks, std::vector<Result>& results, std::string& error)
{
    // A worker reads its tasks one after the other from its pipe; a batch is small enough for the
    // pipes to hold every task and every answer, so writing all first cannot block.
    const size_t n = workers_.size();
    // With 2 workers and 3 tasks, worker 0 gets tasks 0 and 2 and worker 1 gets task 1. A
    // non-empty batch needs a started pool, as n is the divisor.
    for (size_t i = 0; i < tasks.size(); ++i)
        if (!writeAll(workers_[i % n].toWorker, &tasks[i], sizeof tasks[i])) {
            error = "a worker ended unexpectedly (pid " + std::to_string(workers_[i % n].pid) + ")";
            return false;
        }
    results.resize(tasks.size());
    // Each worker answers in the order it was sent tasks, so the same i % n walk puts every answer
    // at its task's index without looking at the ids.
    for (size_t i = 0; i < tasks.size(); ++i)
        if (!readAll(workers_[i % n].fromWorker, &results[i], sizeof results[i])) {
            error = "a worker ended unexpectedly (pid " + std::to_string(workers_[i % n].pid) + ")";
            return false;
        }
    return true;
}

bool WorkerPool::restart(const SimConfig& config, std::string& error)
{
    // Read before stop(), which empties the list that size() counts.
    const int jobs = size();
    stop();
    return start(jobs, config, error);
}

void WorkerPool::stop()
{
    for (Worker& w : workers_) {
        ::close(w.toWorker); // the worker's read ends and it leaves its loop
        ::close(w.fromWorker);
    }
    // Waiting comes after all pipes are closed, so the workers can wind down together. Each copy
    // is removed only after its worker has been waited for, as the worker may use the folder until
    // then.
    for (Worker& w : workers_) {
        int status = 0;
        ::waitpid(w.pid, &status, 0);
        if (!w.dataDir.empty())
            removeProgressCopy(w.dataDir);
    }
    // With the list empty, a second stop(), such as the destructor's, does nothing.
    workers_.clear();
}

} // namespace routesolver
