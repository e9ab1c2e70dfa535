#pragma once
// The off-thread half of an asynchronous scene load: a worker thread reads and parses the scene file
// and then reads and decodes what it names that is not cached yet (prefabs, Tiled maps and the
// prefabs their objects name, and every asset whose path has a background rule in the asset
// database: textures, sounds). The worker uses only its own copy of the asset database; it never
// touches the scene or the GL context. The main thread polls progress() and isFinished(), then takes
// the parsed file and adopts the worker's assets into the scene's database.
#include "engine/assets/AssetDatabase.h"

#include <atomic>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

struct SDL_Thread;

namespace eng {

class SceneReadJob {
public:
    // The share of the whole load that reading takes; building the scene is the rest.
    static constexpr float kReadShare = 0.9f;

    // Starts the worker at once (or, when no thread can be made, reads right here). The copy of
    // `assets` is taken here, on the calling (main) thread.
    SceneReadJob(const AssetDatabase& assets, std::string file);
    // Asks the worker to stop between two files and waits for it.
    ~SceneReadJob();
    SceneReadJob(const SceneReadJob&) = delete;
    SceneReadJob& operator=(const SceneReadJob&) = delete;

    const std::string& file() const { return file_; }
    // 0 to kReadShare; never goes back.
    float progress() const { return progress_.load(std::memory_order_relaxed); }
    bool isFinished() const { return finished_.load(std::memory_order_acquire); }
    // Blocks until the worker has finished.
    void wait();

    // Valid once finished: the first error (one line), the parsed scene file, the worker's assets.
    bool ok() const { return error_.empty(); }
    const std::string& error() const { return error_; }
    nlohmann::json& document() { return doc_; }
    const AssetDatabase& assets() const { return *assets_; }

private:
    void run();
    bool readAll();
    void reportProgress(size_t done, size_t known);

    std::string file_;
    std::unique_ptr<AssetDatabase> assets_;
    nlohmann::json doc_;
    std::string error_;
    std::atomic<float> progress_{0};
    std::atomic<bool> finished_{false};
    std::atomic<bool> cancel_{false};
    // An SDL thread, so that SDL's file layer works there (its per-thread state is released when the
    // thread ends; on Android the thread can read the app package).
    SDL_Thread* worker_ = nullptr;
};

} // namespace eng
