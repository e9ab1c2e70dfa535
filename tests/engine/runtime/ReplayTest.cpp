// Recorded input plays back as the frames saw it: presses and releases within one frame, the stick,
// pauses, pointer events and the frame times of a window.
#include "engine/runtime/Replay.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <sstream>
#include <unistd.h>
#include <vector>

namespace {

using Key = eng::Input::Key;

// Records five frames of input on one engine, plays the file back on a second one and compares
// what each frame saw. Both loops keep the same order: beginFrame, then the input, then the
// snapshot, then frame. The snapshots hold the key's held state and both its edges, the stick and
// the pause flag; pointer events are checked through a listener's log instead, and frame times by
// exact equality.
struct Seen {
    bool held, down, up;
    eng::Vec2 stick;
    bool paused;
    bool operator==(const Seen&) const = default;
};

Seen seen(eng::Engine& e)
{
    const eng::Input& in = e.input();
    return {in.keyHeld(Key::Jump), in.keyDown(Key::Jump), in.keyUp(Key::Jump), in.stick(), e.appPaused()};
}

class PointerLog : public eng::PointerListener {
public:
    void onPointerEvents(std::span<const eng::PointerEvent> events) override
    {
        // The span only borrows the events, here from a local in one of the frame steps, so they
        // are copied to outlive the call.
        for (const auto& e : events)
            log.push_back(e);
    }
    std::vector<eng::PointerEvent> log;
};

std::string readAll(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

std::unique_ptr<eng::Engine> makeEngine()
{
    eng::EngineConfig c;
    c.assetDir = EMBERLEAP_ASSET_DIR;
    c.mute = true;
    auto e = std::make_unique<eng::Engine>(c);
    std::string error;
    EXPECT_TRUE(e->init({}, error)) << error;
    return e;
}

TEST(Replay, PlaysBackWhatEachFrameSaw)
{
    // The process id keeps test runs at the same time from writing to one file.
    const std::string file =
        (std::filesystem::temp_directory_path() / ("emberleap-replay-test-" + std::to_string(::getpid())))
            .string();
    // What happens before each frame: a tap within one frame, a hold, a release and a press within
    // one frame, the stick, the app to the background and back, a touch.
    const std::vector<std::function<void(eng::Engine&, eng::PointerListener&)>> frames = {
        [](eng::Engine& e, eng::PointerListener&) {
            // Pressed and released before the snapshot: a recording of the held state alone would
            // lose this tap, so the down and up edges must survive too.
            e.input().setKey(Key::Jump, true);
            e.input().setKey(Key::Jump, false);
        },
        [](eng::Engine& e, eng::PointerListener&) { e.input().setKey(Key::Jump, true); },
        [](eng::Engine& e, eng::PointerListener&) {
            e.input().setKey(Key::Jump, false);
            e.input().setKey(Key::Jump, true);
            e.input().setStick({0.5f, -0.25f});
        },
        [](eng::Engine& e, eng::PointerListener& p) {
            e.appPause(true);
            const eng::PointerEvent touch{1, eng::PointerEvent::Phase::Down, {120.5f, 33.0f}};
            p.onPointerEvents({&touch, 1});
        },
        [](eng::Engine& e, eng::PointerListener&) {
            e.appPause(false);
            e.input().setKey(Key::Jump, false);
        },
    };
    // A value such as 1/60 has no short exact decimal form, so a file that rounded it would fail
    // the exact comparison below.
    const float dts[] = {0.016f, 0.0171f, 0.0171f, 0.02f, 1.0f / 60};

    std::vector<Seen> recorded;
    {
        auto e = makeEngine();
        PointerLog ui;
        e->scene().setService<eng::PointerListener>(&ui);
        eng::ReplayRecorder rec;
        std::string error;
        ASSERT_TRUE(rec.begin(file, eng::ReplayStart{}, *e, nullptr, "", error)) << error;
        for (size_t f = 0; f < frames.size(); ++f) {
            e->input().beginFrame();
            // The listener is looked up again each frame instead of using ui directly, so touches
            // go through whatever the recorder has put in place.
            frames[f](*e, *e->scene().service<eng::PointerListener>());
            recorded.push_back(seen(*e));
            // Frames are numbered from 1, and the capture comes before e->frame, at the same point
            // where playback applies its input.
            rec.captureFrame(*e, static_cast<long long>(f + 1), dts[f]);
            e->frame(dts[f]);
        }
        ASSERT_EQ(ui.log.size(), 1u) << "the recorder passes pointer events on to the UI";
        ASSERT_TRUE(rec.finish(static_cast<long long>(frames.size()), error)) << error;
    }

    eng::ReplayPlayer player;
    std::string error;
    ASSERT_TRUE(player.load(file, error)) << error;
    EXPECT_EQ(player.lastFrame(), static_cast<long long>(frames.size()));
    // A new engine, so that no key, stick or pause state left from recording can help the playback
    // match.
    auto e = makeEngine();
    PointerLog ui;
    e->scene().setService<eng::PointerListener>(&ui);
    for (size_t f = 0; f < frames.size(); ++f) {
        e->input().beginFrame();
        player.apply(*e, static_cast<long long>(f + 1));
        EXPECT_EQ(seen(*e), recorded[f]) << "frame " << f + 1;
        EXPECT_EQ(player.frameTime(static_cast<long long>(f + 1)), dts[f]) << "frame times read back exactly";
        e->frame(player.frameTime(static_cast<long long>(f + 1)));
    }
    ASSERT_EQ(ui.log.size(), 1u);
    EXPECT_EQ(ui.log[0].id, 1);
    EXPECT_EQ(ui.log[0].phase, eng::PointerEvent::Phase::Down);
    EXPECT_EQ(ui.log[0].position, (eng::Vec2{120.5f, 33.0f}));
    std::filesystem::remove(file);
}

// A recording is written as the run goes, under FILE.part: an older recording at FILE stays whole
// until the run ends, at least every second of play is on disk, and what a crash leaves (cut anywhere,
// even inside a line) replays up to its last whole frame with one line saying where it ends.
TEST(Replay, ARecordingCutShortPlaysUpToItsLastWholeFrame)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("emberleap-replay-cut-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    const std::string file = (dir / "run.replay").string(), part = file + ".part";
    {
        std::ofstream(file) << "an older recording";
    }
    const int kFrames = 300; // six seconds at 50 frames a second
    {
        auto e = makeEngine();
        eng::ReplayRecorder rec;
        std::string error;
        ASSERT_TRUE(rec.begin(file, eng::ReplayStart{}, *e, nullptr, "", error)) << error;
        for (int f = 1; f <= kFrames; ++f) {
            e->input().beginFrame();
            e->input().setKey(Key::Jump, f % 7 < 3);
            rec.captureFrame(*e, f, 0.02f);
            e->frame(0.02f);
            if (f == 60) {
                EXPECT_EQ(readAll(file), "an older recording") << "the older recording is kept meanwhile";
                EXPECT_NE(readAll(part).find(" done\n"), std::string::npos);
                eng::LogCapture quiet;
                eng::ReplayPlayer early;
                EXPECT_TRUE(early.parse(readAll(part), part, error)) << error;
                EXPECT_GE(early.lastFrame(), 60 - 50) << "more than a second of play is not on disk";
            }
        }
        ASSERT_TRUE(rec.finish(kFrames, error)) << error;
    }
    EXPECT_FALSE(std::filesystem::exists(part));
    const std::string whole = readAll(file);
    eng::ReplayPlayer full;
    std::string error;
    ASSERT_TRUE(full.parse(whole, file, error)) << error;
    EXPECT_EQ(full.lastFrame(), kFrames);
    EXPECT_FALSE(full.isCutShort());

    // Cut at every tenth byte of the body: never refused once a frame is whole, never past the cut.
    const size_t body = whole.find("\nstart\n") + 7;
    for (size_t cut = body; cut < whole.size() - 8; cut += 10) {
        const std::string text = whole.substr(0, cut);
        SCOPED_TRACE("cut at byte " + std::to_string(cut));
        eng::LogCapture log;
        eng::ReplayPlayer player;
        const bool loaded = player.parse(text, part, error);
        // A "done" line whose line break was cut off is whole all the same.
        const bool endsDone = text.size() >= 5 && text.compare(text.size() - 5, 5, " done") == 0;
        const bool anyDone = text.find(" done\n") != std::string::npos || endsDone;
        ASSERT_EQ(loaded, anyDone) << error;
        if (!loaded)
            continue;
        EXPECT_TRUE(player.isCutShort());
        EXPECT_EQ(log.lines().size(), 1u);
        EXPECT_TRUE(log.contains("plays up to frame " + std::to_string(player.lastFrame())));
        const size_t lastDone = endsDone ? text.size() - 5 : text.rfind(" done\n");
        const size_t lineStart = text.rfind('\n', lastDone) + 1;
        EXPECT_EQ(player.lastFrame(), std::stoll(text.substr(lineStart, lastDone - lineStart)));
    }
    std::filesystem::remove_all(dir);
}

} // namespace
