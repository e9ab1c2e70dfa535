// The world played for a long stretch of game time with random input, app pauses and reloads of the
// scene: nothing fails, and the memory in use stays flat. A short run is a unit test; the long run
// (EMBERLEAP_SOAK_SECONDS=3600, label "long") plays one hour, also under the sanitizers.
#include "engine/input/Input.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <random>

#include <unistd.h>

namespace {

long residentKilobytes()
{
    long pages = 0, resident = 0;
    if (std::FILE* f = std::fopen("/proc/self/statm", "r")) {
        if (std::fscanf(f, "%ld %ld", &pages, &resident) != 2)
            resident = 0;
        std::fclose(f);
    }
    return resident * (::sysconf(_SC_PAGESIZE) / 1024);
}

int envInt(const char* name, int fallback)
{
    const char* v = std::getenv(name);
    int n = v ? std::atoi(v) : 0;
    return n > 0 ? n : fallback;
}

TEST(WorldSoak, randomPlayWithPausesAndReloadsKeepsMemoryFlat)
{
    constexpr float kDt = 0.02f;
    const int seconds = envInt("EMBERLEAP_SOAK_SECONDS", 60);
    const int reloads = envInt("EMBERLEAP_SOAK_RELOADS", seconds >= 3600 ? 100 : 5);
    const long frames = long(seconds / kDt);
    const long reloadEvery = frames / (reloads + 1);

    test::TestWorld w;
    std::string error;
    ASSERT_TRUE(w.engine().scenes().loadNow("1", error)) << error;
    eng::LogCapture log; // the world's own lines are expected; errors are not

    std::mt19937 rng(17);
    const eng::Input::Key keys[] = {eng::Input::Key::Left, eng::Input::Key::Right, eng::Input::Key::Jump,
                                    eng::Input::Key::Up, eng::Input::Key::Down};
    long warm = 0, peakEarly = 0, peakLate = 0;
    int done = 0;
    for (long frame = 1; frame <= frames; ++frame) {
        // About two input changes a second, a pause of up to 2 s about once a minute.
        if (rng() % 25 == 0)
            w.key(keys[rng() % 5], rng() % 2 == 0);
        if (rng() % 3000 == 0) {
            w.engine().appPause(true);
            for (int i = int(rng() % 100); i > 0; --i)
                w.step(1, kDt);
            w.engine().appPause(false);
        }
        if (frame % reloadEvery == 0 && done < reloads) {
            w.engine().scenes().loadScene(1);
            ++done;
        }
        w.step(1, kDt);
        if (frame == frames / 5)
            warm = residentKilobytes();
        if (frame > frames / 5 && frame % 500 == 0) {
            long rss = residentKilobytes();
            (frame < frames * 3 / 5 ? peakEarly : peakLate) =
                std::max(frame < frames * 3 / 5 ? peakEarly : peakLate, rss);
        }
    }
    EXPECT_EQ(done, reloads);
    for (const auto& line : log.lines())
        EXPECT_NE(line.level, eng::LogLevel::Error) << line.text;
    std::printf("[          ] %d s of play, %d reloads; resident memory %ld kB warm, peaks %ld / %ld kB\n",
                seconds, done, warm, peakEarly, peakLate);
    // Flat: the second half of the run needs no more than the first, give or take allocator slack.
    EXPECT_LE(peakLate, peakEarly + peakEarly / 10 + 16 * 1024);
}

} // namespace
