// The two halves of loading the world from the menu: what the worker thread reads and decodes (the
// scene file, the map, prefabs, sounds), and what is left for the main thread (building the scene
// from what was read). The second is what a frame of the menu can stall on.
#include "engine/assets/SceneLoader.h"
#include "engine/assets/SceneReadJob.h"
#include "engine/runtime/Engine.h"
#include "game/GameTypes.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>

namespace {

constexpr const char* kWorld = "scenes/world.json";

std::unique_ptr<eng::Engine> makeEngine()
{
    eng::EngineConfig c;
    c.assetDir = EMBERLEAP_ASSET_DIR;
    c.language = "en";
    c.mute = true;
    auto e = std::make_unique<eng::Engine>(c);
    std::string error;
    if (!e->init(game::registerGameTypes, error))
        return nullptr;
    return e;
}

void BM_ReadWorldOffThread(benchmark::State& state)
{
    std::unique_ptr<eng::Engine> e = makeEngine();
    if (!e) {
        state.SkipWithError("engine");
        return;
    }
    for (auto _ : state) {
        eng::SceneReadJob job(e->scene().assets(), kWorld);
        job.wait();
        if (!job.ok()) {
            state.SkipWithError(job.error().c_str());
            return;
        }
    }
}
BENCHMARK(BM_ReadWorldOffThread)->Unit(benchmark::kMillisecond);

void BM_BuildWorldOnMainThread(benchmark::State& state)
{
    for (auto _ : state) {
        state.PauseTiming();
        std::unique_ptr<eng::Engine> e = makeEngine();
        auto job = std::make_unique<eng::SceneReadJob>(e->scene().assets(), kWorld);
        job->wait();
        if (!e || !job->ok()) {
            state.SkipWithError("read");
            return;
        }
        e->scene().assets().adoptCache(job->assets());
        state.ResumeTiming();
        std::string error;
        if (!eng::loadSceneObjects(e->scene(), job->document(), kWorld, error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        state.PauseTiming();
        job.reset();
        e.reset();
        state.ResumeTiming();
    }
}
BENCHMARK(BM_BuildWorldOnMainThread)->Unit(benchmark::kMillisecond);

// A flat scene of N plain objects, built and cleared: the time per object stays the same as N grows
// (loading and unloading are linear in the objects).
void BM_BuildAndClearFlatScene(benchmark::State& state)
{
    std::unique_ptr<eng::Engine> e = makeEngine();
    if (!e) {
        state.SkipWithError("engine");
        return;
    }
    nlohmann::json doc = {{"version", 1}, {"objects", nlohmann::json::array()}};
    for (int64_t i = 0; i < state.range(0); ++i)
        doc["objects"].push_back({{"name", "O" + std::to_string(i)}});
    for (auto _ : state) {
        std::string error;
        if (!eng::loadSceneObjects(e->scene(), doc, "flat.json", error)) {
            state.SkipWithError(error.c_str());
            return;
        }
        e->scene().clear();
    }
    state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_BuildAndClearFlatScene)->Arg(20000)->Arg(80000)->Arg(320000)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
