// Asynchronous scene loads: files read off the main thread while the current scene runs, the progress
// value, the full bar shown for a frame before the switch, failures that keep the current scene, and
// scene changes between scenes that share a root name.
#include "engine/assets/SceneManager.h"
#include "engine/audio/SoundClip.h"
#include "support/TestWorld.h"

#include <atomic>
#include <chrono>
#include <condition_variable>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <mutex>
#include <thread>

namespace {

// A test asset whose loader records its thread and can be held until the test lets it go.
struct Probe {
    // Filled in by the loader in SetUp, so it names the thread that really read the file.
    std::thread::id loadedOn;
};

// Shared by the thread that runs the loader and the test's own thread. The mutex guards open,
// while loads is atomic because tests read it without taking the lock.
struct ProbeGate {
    std::mutex m;
    std::condition_variable cv;
    // Open from the start, so only a test that calls hold() makes the loader wait.
    bool open = true;
    std::atomic<int> loads{0};
    void hold()
    {
        std::lock_guard<std::mutex> lock(m);
        open = false;
    }
    void release()
    {
        {
            std::lock_guard<std::mutex> lock(m);
            open = true;
        }
        // Wakes the waiters after the lock is given up, so that they do not wake only to block on
        // it.
        cv.notify_all();
    }
    void pass()
    {
        std::unique_lock<std::mutex> lock(m);
        // The condition is checked before waiting and after each wake-up, so a release() that came
        // first is not missed and a spurious wake-up lets nothing through.
        cv.wait(lock, [this] { return open; });
    }
};

// Gives each test a directory of scene files, a world with the Probe loader registered, and the
// helpers start() and run() to go from the menu to the scene under test.
class AsyncLoad : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the path, so tests do not see each other's files.
        dir = ::testing::TempDir() + "/scene_async_" +
              ::testing::UnitTest::GetInstance()->current_test_info()->name();
        std::filesystem::remove_all(dir);
        std::filesystem::create_directories(dir);
        write("menu.json", R"({"version":1,"objects":[{"name":"Canvas","children":[{"name":"Menu"}]}]})");
        write("probe.probe", "probe");
        eng::AssetDatabase& db = w.scene().assets();
        // Waits at the gate before touching the file, on whichever thread asked for it. Attempts
        // are counted before the file is looked for, so failed ones count too.
        db.registerLoader<Probe>([this](eng::AssetDatabase&, const std::string& path, std::string& error) {
            gate.pass();
            ++gate.loads;
            if (!std::filesystem::exists(path)) {
                error = path + ": cannot open the file";
                return std::shared_ptr<Probe>();
            }
            auto p = std::make_shared<Probe>();
            p->loadedOn = std::this_thread::get_id();
            return p;
        });
        // Marks .probe files as ones a background load may read, so they go to the worker as the
        // scene's sounds do.
        db.allowBackgroundLoad<Probe>("", ".probe");
    }

    // The stream is a temporary and closes at the end of the statement, so the file is complete
    // when write() returns.
    void write(const std::string& name, const std::string& text) { std::ofstream(dir + "/" + name) << text; }
    std::string path(const std::string& name) const { return dir + "/" + name; }

    // Menu at index 0, `world` at index 1; starts in the menu.
    void start(const std::string& worldText)
    {
        write("world.json", worldText);
        sm().setBuildList({path("menu.json"), path("world.json")});
        std::string error;
        // Loads the menu at once, with no frame needed. A failed ASSERT here leaves only this
        // helper, and the calling test goes on.
        ASSERT_TRUE(sm().loadNow("0", error)) << error;
    }
    eng::SceneManager& sm() { return w.engine().scenes(); }

    // Steps frames until the load is done; each frame records the progress and whether the menu shows.
    struct Frame {
        float progress;
        bool menu;
    };
    std::vector<Frame> run(const eng::AsyncLoad& op)
    {
        std::vector<Frame> frames;
        // The frame limit makes a load that never ends show up as a failed isDone check in the
        // test, not as a hang. op is a reference that the scene manager keeps up to date while
        // frames are stepped.
        for (int i = 0; i < 5000 && !op.isDone; ++i) {
            w.step();
            // Recorded after the step, so the final entry already shows the new scene and the one
            // before it is the last frame of the menu.
            frames.push_back({op.progress, w.find("/Canvas/Menu") != nullptr});
            // Frames here take almost no real time, so the pause gives the worker a chance to
            // read.
            if (!op.isDone)
                std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return frames;
    }

    test::TestWorld w;
    std::string dir;
    ProbeGate gate;
};

TEST_F(AsyncLoad, ReadsTheNamedFilesOnAWorkerThreadThenBuildsTheSceneOnTheMainThread)
{
    // The probe is named through a string field, as a scene names any asset.
    start(R"({"version":1,"objects":[{"name":"Canvas","children":[{"name":"World"}]},
        {"name":"Noise","components":[{"type":"SoundSource","clip":"sounds/Button.wav"}]},
        {"name":"Note","tag":")" +
          path("probe.probe") + R"("}]})");
    const eng::AsyncLoad& op = sm().loadSceneAsync(1);
    std::vector<Frame> frames = run(op);

    ASSERT_TRUE(op.isDone);
    EXPECT_FALSE(op.failed) << op.error;
    EXPECT_EQ(op.progress, 1.0f);
    EXPECT_NE(w.find("/Canvas/World"), nullptr);
    EXPECT_EQ(w.find("/Canvas/Menu"), nullptr);
    EXPECT_EQ(sm().activeIndex(), 1);

    std::string error;
    // Asks for the probe again after the switch. It must come from the cache, which the thread id
    // and the load count below confirm.
    eng::Asset<Probe> probe = w.scene().assets().load<Probe>(path("probe.probe"), error);
    ASSERT_TRUE(probe) << error;
    EXPECT_NE(probe->loadedOn, std::this_thread::get_id()) << "read off the main thread";
    EXPECT_EQ(gate.loads, 1) << "taken over from the worker, not read again";
    EXPECT_TRUE(w.scene().assets().isCached(typeid(eng::SoundClip), "sounds/Button.wav"));

    // The look at the last frame but one needs at least two entries.
    ASSERT_GE(frames.size(), 2u);
    for (size_t i = 1; i < frames.size(); ++i)
        EXPECT_GE(frames[i].progress, frames[i - 1].progress) << "frame " << i;
    // The frame before the switch still shows the menu, with the reading complete.
    const Frame& last = frames[frames.size() - 2];
    EXPECT_TRUE(last.menu);
    // 0.9 stands for all files read. The remaining step to 1 is made by the switch itself, so the
    // player sees the full bar while the old scene is still up.
    EXPECT_FLOAT_EQ(last.progress, 0.9f);
}

TEST_F(AsyncLoad, TheCurrentSceneRunsFramesWhileTheWorkerReads)
{
    start(R"({"version":1,"objects":[{"name":"World","tag":")" + path("probe.probe") + R"("}]})");
    // Closed before the request, or the worker could get past the gate before the test holds it.
    gate.hold();
    const eng::AsyncLoad& op = sm().loadSceneAsync(1);
    const double before = w.scene().time().time();
    // 30 frames at the default step of 0.02 s, which is 0.6 s on the scene's clock.
    w.step(30);
    EXPECT_FALSE(op.isDone);
    // Below 0.9 because the probe has not been read yet.
    EXPECT_LT(op.progress, 0.9f);
    EXPECT_NE(w.find("/Canvas/Menu"), nullptr);
    EXPECT_NEAR(w.scene().time().time() - before, 30 * 0.02, 1e-4) << "the menu's clock went on";
    // The load cannot finish until the gate opens, so this has to come before run().
    gate.release();
    run(op);
    EXPECT_TRUE(op.isDone);
    EXPECT_FALSE(op.failed) << op.error;
    EXPECT_NE(w.find("/World"), nullptr);
}

TEST_F(AsyncLoad, AFailedLoadIsDoneAndFailedWithOneLineAndKeepsTheCurrentScene)
{
    // A broken world and a piece of text its error must contain, such as the name of the missing
    // file.
    struct Case {
        const char* name;
        std::string world; // empty: no file
        const char* inError;
    };
    // The faults strike at different points: reading the scene file, parsing it, reading the files
    // it names, and building its objects. The outcome for the caller has to be the same in each
    // case.
    const Case cases[] = {
        {"missing scene file", "", "cannot open the file"},
        {"not JSON", "{ broken", "not valid JSON"},
        {"a named sound is missing",
         R"({"version":1,"objects":[{"name":"N","components":[{"type":"SoundSource","clip":"sounds/None.wav"}]}]})",
         "None.wav"},
        {"a named prefab is missing", R"({"version":1,"objects":[{"prefab":"prefabs/none.json"}]})",
         "none.json"},
        {"the scene cannot be built",
         R"({"version":1,"objects":[{"name":"A","components":[{"type":"Nope"}]}]})", "Nope"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Also brings the shared world back to the menu for each case. start() writes world.json
        // in any event, so for the missing-file case it gets a placeholder that is removed
        // straight after.
        start(c.world.empty() ? "{}" : c.world);
        if (c.world.empty())
            std::filesystem::remove(path("world.json"));
        // A value kept outside the scene, to show that a failed load does not undo it.
        w.prefs().setInt("Kept", 5);
        eng::LogCapture log;
        const eng::AsyncLoad& op = sm().loadSceneAsync(1);
        run(op);
        ASSERT_TRUE(op.isDone);
        EXPECT_TRUE(op.failed);
        EXPECT_NE(op.error.find(c.inError), std::string::npos) << op.error;
        EXPECT_EQ(op.error.find('\n'), std::string::npos) << op.error;
        EXPECT_EQ(log.count(op.error), 1) << "logged once";
        EXPECT_NE(w.find("/Canvas/Menu"), nullptr) << "the menu stays";
        EXPECT_EQ(sm().activeIndex(), 0);
        EXPECT_EQ(w.prefs().getInt("Kept"), 5);
        // Without this the next request, in the following case, would be turned away as coming
        // during a load.
        EXPECT_FALSE(sm().isLoading());
    }
}

// Only one load runs at a time. A second request starts nothing and is not queued; it warns and
// hands back the load already running.
TEST_F(AsyncLoad, ARequestDuringALoadIsIgnoredAndGetsTheRunningLoad)
{
    start(R"({"version":1,"objects":[{"name":"World"}]})");
    const eng::AsyncLoad& first = sm().loadSceneAsync(1);
    eng::LogCapture log;
    const eng::AsyncLoad& second = sm().loadSceneAsync(0);
    // The same object, not an equal copy, so a caller that waits on the second result sees the
    // first load finish.
    EXPECT_EQ(&first, &second);
    EXPECT_TRUE(log.contains("another scene is loading"));
    run(first);
    // World belongs to index 1, so the ignored request for index 0 did not change the target.
    EXPECT_NE(w.find("/World"), nullptr);
}

TEST_F(AsyncLoad, ANewSceneFindsItsOwnObjectsWhenTheOldSceneHasTheSameRootNames)
{
    // The menu and the world both have a /Canvas; the world's refs must reach its own.
    write("menu.json", R"({"version":1,"objects":[{"name":"Canvas","children":[{"name":"Menu"}]}]})");
    // The toggle's graphic is given by a path from the root. The menu's /Canvas has no Panel, so
    // looking there would not find the image.
    const std::string world = R"({"version":1,"objects":[
        {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
            {"name":"Panel","components":[{"type":"UiRect"},{"type":"Image"}]},
            {"name":"Box","components":[{"type":"UiRect"},{"type":"Toggle","graphic":"/Canvas/Panel:Image"}]}]}]})";
    // Both ways of changing scene have to resolve the path within the new scene.
    for (bool async : {true, false}) {
        SCOPED_TRACE(async ? "asynchronous" : "at the end of the frame");
        start(world);
        if (async) {
            run(sm().loadSceneAsync(1));
        } else {
            // Only requests the change, which is carried out at the end of the frame, hence the
            // step that follows.
            sm().loadScene(1);
            w.step();
        }
        EXPECT_EQ(sm().activeIndex(), 1);
        EXPECT_NE(w.find("/Canvas/Panel"), nullptr);
    }
}

} // namespace
