// The same play in worlds of 6, 38 and 380 rooms (the test world's rooms stacked, made by
// tools/routesolver/bench/tall_world.py at build time): the per-frame CPU time of the headless logic
// (every frame phase but FramePhase::Draw) must not grow with the world, as only the rooms around the hero
// are active. Prints each world's median and 99th percentile and the ratio to the smallest world.
//   bench_world_size [FRAMES [ROOMS]]   (ROOMS: only that world, once, for profiling)
#include "engine/core/Scene.h"
#include "engine/runtime/Engine.h"
#include "game/GameTypes.h"

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <vector>

namespace {

using Key = eng::Input::Key;

constexpr int kRooms[] = {6, 38, 380};
constexpr int kWarmUp = 200;
constexpr int kRounds = 3; // each world runs this often, in turn; its best round counts

struct Figures {
    float median = 0, p99 = 0;
};

// One lap of 600 frames, repeated: walks, a charged jump, a directional jump, and a trip into the
// room above (the hero falls back through the room check).
void play(eng::Engine& engine, int frame)
{
    eng::Input& in = engine.input();
    switch (frame % 600) {
    case 20:
        in.setKey(Key::Right, true);
        break;
    case 80:
        in.setKey(Key::Right, false);
        break;
    case 100:
        in.setKey(Key::Jump, true);
        break;
    case 130:
        in.setKey(Key::Jump, false);
        break;
    case 200:
        in.setKey(Key::Left, true);
        break;
    case 260:
        in.setKey(Key::Jump, true);
        break;
    case 300:
        in.setKey(Key::Jump, false);
        in.setKey(Key::Left, false);
        break;
    case 400:
        if (eng::Object* hero = engine.scene().findPath("/Player"))
            hero->setPosition(eng::Vec3(0, 20, 0));
        break;
    case 599:
        if (eng::Object* hero = engine.scene().findPath("/Player"))
            hero->setPosition(eng::Vec3(0, 1, 0));
        break;
    default:
        break;
    }
}

bool run(int rooms, int frames, Figures& out)
{
    eng::EngineConfig config;
    config.assetDir = std::string(EMBERLEAP_BENCH_WORLDS) + "/" + std::to_string(rooms);
    config.headless = true;
    config.mute = true;
    config.ads = "never";
    config.language = "en";
    eng::Engine engine(config);
    std::string error;
    if (!engine.init(game::registerGameTypes, error) || !engine.scenes().loadNow("tallworld", error)) {
        std::fprintf(stderr, "bench_world_size: %d rooms: %s\n", rooms, error.c_str());
        return false;
    }
    eng::FrameStats& stats = engine.scene().stats();
    for (int f = 0; f < kWarmUp + frames; ++f) {
        if (f == kWarmUp) {
            stats.enabled = true;
            stats.frames.reserve(size_t(frames));
        }
        engine.input().beginFrame();
        play(engine, f);
        engine.frame(0.02f);
    }
    std::vector<float> total;
    for (const auto& phases : stats.frames) {
        float t = 0;
        for (int p = 0; p < eng::FrameStats::Count; ++p)
            if (eng::FrameStats::phaseAt(p) != eng::FramePhase::Draw)
                t += phases[size_t(p)];
        total.push_back(t);
    }
    std::sort(total.begin(), total.end());
    out.median = total[total.size() / 2];
    out.p99 = total[std::min(total.size() - 1, size_t(double(total.size()) * 0.99))];
    engine.shutdown();
    return true;
}

} // namespace

int main(int argc, char** argv)
{
    const int frames = argc > 1 ? std::max(100, std::atoi(argv[1])) : 3000;
    if (argc > 2) {
        const int rooms = std::atoi(argv[2]);
        if (std::find(std::begin(kRooms), std::end(kRooms), rooms) == std::end(kRooms)) {
            std::fprintf(stderr, "bench_world_size: no world of %s rooms (6, 38 or 380)\n", argv[2]);
            return 2;
        }
        Figures f;
        if (!run(rooms, frames, f))
            return 1;
        std::printf("%d rooms: median %.4f ms, p99 %.4f ms\n", rooms, double(f.median), double(f.p99));
        return 0;
    }
    Figures best[std::size(kRooms)];
    for (int round = 0; round < kRounds; ++round)
        for (size_t i = 0; i < std::size(kRooms); ++i) {
            Figures f;
            if (!run(kRooms[i], frames, f))
                return 1;
            if (round == 0 || f.median < best[i].median)
                best[i] = f;
        }
    std::printf("headless logic per frame, %d frames of the same play, best of %d rounds\n", frames, kRounds);
    std::printf("rooms   median ms    p99 ms   ratio to %d rooms\n", kRooms[0]);
    for (size_t i = 0; i < std::size(kRooms); ++i)
        std::printf("%5d %11.4f %9.4f %10.2f\n", kRooms[i], double(best[i].median), double(best[i].p99),
                    double(best[i].median / best[0].median));
    return 0;
}
