// Frame drawing cost for scenes of many atlas sprites: the CPU side alone (sort, cull, batch) and
// through the GL backend on an offscreen context. Counters: draw calls and quads per frame.
#include "engine/assets/SceneLoader.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Frontends.h"

#include <benchmark/benchmark.h>
#include <memory>
#include <string>

namespace {

std::unique_ptr<eng::Engine> makeScene(int sprites)
{
    eng::EngineConfig c;
    c.assetDir = EMBERLEAP_ASSET_DIR;
    c.language = "en";
    auto e = std::make_unique<eng::Engine>(c);
    std::string error;
    if (!e->init({}, error))
        return nullptr;
    const char* names[] = {"hero/stand_0", "hero/walk_1", "test/figure", "hats/hat3"};
    nlohmann::json doc = {{"version", 1}, {"objects", nlohmann::json::array()}};
    doc["objects"].push_back(
        {{"name", "Cam"},
         {"components", {{{"type", "Camera"}, {"orthographicSize", 7.15}, {"pixelPerfect", true}}}}});
    // Half of them on screen, half to the right of it (culled).
    for (int i = 0; i < sprites; ++i) {
        std::string name = "S";
        name += std::to_string(i); // (a literal + temporary here trips a false -Wrestrict in GCC 12)
        doc["objects"].push_back(
            {{"name", name},
             {"position", {float(i % 60) * 0.5f - 12, float(i / 60 % 28) * 0.5f - 7}},
             {"components",
              {{{"type", "SpriteRenderer"}, {"sprite", names[i % 4]}, {"orderInLayer", i % 5}}}}});
    }
    if (!eng::loadSceneObjects(e->scene(), doc, "bench", error))
        return nullptr;
    e->frame(0.02f);
    return e;
}

void report(benchmark::State& state, const eng::RenderSystem& rs)
{
    state.counters["drawCalls"] = rs.lastStats().drawCalls;
    state.counters["quads"] = rs.lastStats().quads;
}

void BM_DrawSpritesCpu(benchmark::State& state)
{
    auto e = makeScene(int(state.range(0)));
    if (!e) {
        state.SkipWithError("the scene did not load");
        return;
    }
    eng::RenderSystem& rs = *e->scene().system<eng::RenderSystem>();
    for (auto _ : state)
        rs.render(nullptr, 1280, 720, 0);
    report(state, rs);
}
BENCHMARK(BM_DrawSpritesCpu)->Arg(100)->Arg(1000)->Arg(5000)->Unit(benchmark::kMicrosecond);

void BM_DrawSpritesGl(benchmark::State& state)
{
    auto e = makeScene(int(state.range(0)));
    std::string error;
    auto frontend = e ? eng::createOffscreenFrontend(*e, error) : nullptr;
    if (!frontend) {
        state.SkipWithError(("no GL context: " + error).c_str());
        return;
    }
    for (auto _ : state)
        frontend->draw(*e);
    report(state, *e->scene().system<eng::RenderSystem>());
}
BENCHMARK(BM_DrawSpritesGl)->Arg(100)->Arg(1000)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
