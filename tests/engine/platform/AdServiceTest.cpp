// The advert settings file and the desktop's simulated advertising service: loading in real time,
// the full-screen advert with its countdown and skip control, the --ads modes, notice timing.
#include "TempFolder.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/runtime/EngineModules.h"
#include "engine/platform/ProgressStore.h"
#include "engine/runtime/SimulatedAdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiModule.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

#include <filesystem>
#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

using eng::AdResult;
using eng::SimulatedAdService;
using Mode = SimulatedAdService::Mode;

// Flattens each callback into one "kind detail" line, so that a single vector comparison checks
// which notices came, in what order and for which placement.
struct Recorder : eng::AdListener {
    std::vector<std::string> notices;
    void onAdReady(std::string_view p) override { notices.push_back("ready " + std::string(p)); }
    void onAdError(std::string_view m) override { notices.push_back("error " + std::string(m)); }
    void onAdStarted(std::string_view p) override { notices.push_back("started " + std::string(p)); }
    // Any result other than Finished or Skipped reads as "failed".
    void onAdFinished(std::string_view p, AdResult r) override
    {
        const char* how = r == AdResult::Finished  ? "finished"
                          : r == AdResult::Skipped ? "skipped"
                                                   : "failed";
        notices.push_back(std::string(how) + " " + std::string(p));
    }
};

// A scene with the UI module and a simulated service: ready after 0.45 s, adverts of 1.95 s (off the
// 0.1 s frame grid, so no case rests on a rounding).
struct Desk {
    // The scene is built on references to input, prefs, assets and types, so they are declared
    // before it and, as members go in reverse order, outlive it.
    eng::Input input;
    eng::ProgressStore prefs;
    eng::AssetDatabase assets{EMBERLEAP_ASSET_DIR};
    eng::TypeRegistry types;
    std::unique_ptr<eng::Scene> scene;
    // Borrowed: the constructor hands the service to the scene, which owns it.
    SimulatedAdService* ads = nullptr;
    Recorder heard;

    // Types and loaders are registered before the scene that uses them exists, and the UI systems
    // are installed before the service that puts its overlay on screen.
    explicit Desk(Mode mode)
    {
        eng::registerEngineTypes(types);
        eng::registerEngineLoaders(assets);
        scene = std::make_unique<eng::Scene>(input, prefs, assets, types);
        std::string error;
        // An ASSERT cannot stand in a constructor, because it returns from the function, so a
        // failed installation is recorded and the test runs on.
        EXPECT_TRUE(eng::installUiSystems(*scene, error)) << error;
        eng::AdSettings settings;
        settings.placements = {"video", "rewardedVideo"};
        // With 0.1 s frames the fourth frame reaches 0.4 s and the fifth 0.5 s, so a placement
        // becomes ready in the fifth. An advert of 1.95 s is still running after 19 counted frames
        // (1.9 s) and over after 20 (2.0 s).
        settings.readyDelay = 0.45f;
        settings.advertSeconds = 1.95f;
        ads = scene->addSystem(std::make_unique<SimulatedAdService>(*scene, mode, settings));
        ads->setListener(&heard);
    }
    // Empties the scene while every member is still alive; otherwise the listener, declared last,
    // would be gone before the scene.
    ~Desk() { scene->clear(); }
    // Frames of 0.1 s real time, at whatever time scale the scene has.
    void frames(int n)
    {
        for (int i = 0; i < n; ++i)
            scene->runFrame(0.1f);
    }
    // Looked up afresh on each call, because the overlay comes and goes with the advert; null when
    // there is none.
    eng::Object* overlay() { return scene->findPath(std::string("/") + SimulatedAdService::kOverlayName); }
    // Hands over the notices so far and leaves the list empty, so each check covers only what came
    // since the one before.
    std::vector<std::string> take() { return std::exchange(heard.notices, {}); }
};

using Notices = std::vector<std::string>;

TEST(SimulatedAdService, PlacementsLoadInRealTimeOnlyAfterInitialisation)
{
    Desk d(Mode::Ready);
    // A full second, more than twice the ready delay, so only the missing initialise call can keep
    // the placement from being ready.
    d.frames(10);
    EXPECT_FALSE(d.ads->isReady("video")) << "not initialised";
    d.scene->time().setTimeScale(0); // loading does not wait for game time
    d.ads->initialise("game-1", true);
    // 0.4 s of the 0.45 s delay: neither a notice nor readiness may come early.
    d.frames(4);
    EXPECT_TRUE(d.take().empty());
    EXPECT_FALSE(d.ads->isReady("video"));
    d.frames(1);
    // Both placements come due in the same frame and report in the order of the settings list.
    EXPECT_EQ(d.take(), (Notices{"ready video", "ready rewardedVideo"}));
    EXPECT_TRUE(d.ads->isReady("video"));
    EXPECT_TRUE(d.ads->testMode());

    // A placement that is not in the settings loads on request, with the same delay, and the two
    // already loaded do not report again.
    d.ads->load("bonus");
    d.frames(5);
    EXPECT_EQ(d.take(), (Notices{"ready bonus"}));
}

TEST(SimulatedAdService, AdvertCountsDownInRealTimeThenFinishesAndReloads)
{
    Desk d(Mode::Ready);
    d.ads->initialise("game-1", true);
    // Long enough for both placements to load; the take that follows drops their ready notices.
    d.frames(5);
    d.take();
    // Game time stands still from here on, so the countdown can only be running on real time.
    d.scene->time().setTimeScale(0);
    d.ads->show("rewardedVideo");
    EXPECT_TRUE(d.take().empty()) << "no notice from inside a call";
    EXPECT_TRUE(d.ads->isShowing());
    // This placement was ready a moment ago; it is the running advert that makes the answer false.
    EXPECT_FALSE(d.ads->isReady("video")) << "nothing else shows over an advert";
    ASSERT_NE(d.overlay(), nullptr);
    auto* canvas = d.overlay()->getComponent<eng::Canvas>();
    EXPECT_GT(canvas->sortOrder, 1000) << "over every canvas of the game";

    // The first frame delivers the start notice and does not count towards the advert's length,
    // which is why the end comes in frame 21 and not in frame 20.
    d.frames(1);
    EXPECT_EQ(d.take(), (Notices{"started rewardedVideo"}));
    auto* count = d.overlay()->find("Countdown")->getComponent<eng::Text>();
    // The figure is the time left, rounded up: 1.95 s shows as 2, and ten frames later 0.95 s
    // shows as 1.
    EXPECT_EQ(count->text, "2");
    d.frames(10);
    EXPECT_EQ(count->text, "1");
    // 19 counted frames make 1.9 s, just short of the end.
    d.frames(9);
    EXPECT_TRUE(d.take().empty());
    d.frames(1); // 2 s after the first frame
    EXPECT_EQ(d.take(), (Notices{"finished rewardedVideo"}));
    EXPECT_FALSE(d.ads->isShowing());
    // The overlay object may outlive the advert by one frame, but only inactive. The null test
    // comes first so that a missing overlay is not dereferenced.
    EXPECT_TRUE(d.overlay() == nullptr || !d.overlay()->activeInHierarchy()) << "off screen at once";
    d.frames(1);
    EXPECT_EQ(d.overlay(), nullptr);
    // With the frame before, 0.6 s have passed since the end, enough for the 0.45 s reload. Only
    // the placement that was shown loads again.
    d.frames(5);
    EXPECT_EQ(d.take(), (Notices{"ready rewardedVideo"}));
}

TEST(SimulatedAdService, SkipControlEndsTheAdvertAsSkippedAndCoversTheGameControls)
{
    Desk d(Mode::Ready);
    // A game button in the middle of the screen.
    eng::Object* canvas = d.scene->createObject("Game", nullptr, true);
    // The canvas, the rectangle and the button are all in place before the tree is attached to the
    // scene.
    canvas->addComponent<eng::Canvas>();
    eng::Object* play = d.scene->createObject("Play", canvas, true);
    play->addComponent<eng::UiRect>()->sizeDelta = {400, 400};
    play->addComponent<eng::Button>();
    d.scene->attach(canvas);

    auto* ui = d.scene->system<eng::UiSystem>();
    const eng::Vec2 middle = ui->screenSize() * 0.5f;
    // The starting point: the button can be hit here, so a null at the same place later is the
    // advert's doing.
    EXPECT_NE(ui->controlAt(middle), nullptr);

    d.ads->initialise("game-1", false);
    d.frames(5);
    d.ads->show("video");
    // Only 0.3 s into an advert of 1.95 s, so it cannot end by itself before the skip is pressed.
    d.frames(3);
    EXPECT_EQ(ui->controlAt(middle), nullptr) << "the advert takes every press";
    std::string error;
    // A press and a release together make the click. Both go by the control's path, so the test
    // does not depend on where the skip control lies.
    ASSERT_TRUE(ui->pressPath(SimulatedAdService::kSkipPath, error)) << error;
    ASSERT_TRUE(ui->unpressPath(SimulatedAdService::kSkipPath, error)) << error;
    // Drops "started video". A skip notice sent from inside the release would be lost here too,
    // and the next check would fail.
    d.take();
    d.frames(1);
    EXPECT_EQ(d.take(), (Notices{"skipped video"}));
    // One more frame for the overlay to go, after which the game's button can be hit again.
    d.frames(1);
    EXPECT_NE(ui->controlAt(middle), nullptr);
}

TEST(SimulatedAdService, ModesNeverAndFail)
{
    {
        Desk d(Mode::Never);
        d.ads->initialise("game-1", true);
        // Ten seconds, far beyond the ready delay, without a notice of any kind.
        d.frames(100);
        EXPECT_TRUE(d.take().empty());
        EXPECT_FALSE(d.ads->isReady("video"));
        // Showing a placement that is not ready puts up no overlay; the refusal reaches the
        // listener in the next frame.
        d.ads->show("video");
        d.frames(1);
        EXPECT_EQ(d.take(), (Notices{"error advert service: placement \"video\" is not ready"}));
        EXPECT_EQ(d.overlay(), nullptr);
    }
    {
        // Loading works here as in Ready mode; it is the show that fails, with no overlay and with
        // its notice one frame later.
        Desk d(Mode::Fail);
        d.ads->initialise("game-1", true);
        d.frames(5);
        EXPECT_TRUE(d.ads->isReady("video"));
        d.take();
        d.ads->show("video");
        EXPECT_FALSE(d.ads->isShowing());
        EXPECT_EQ(d.overlay(), nullptr);
        d.frames(1);
        EXPECT_EQ(d.take(), (Notices{"failed video"}));
        d.frames(5);
        EXPECT_EQ(d.take(), (Notices{"ready video"})) << "loads again after a failure";
    }
}

TEST(SimulatedAdService, NoGameIdentifierIsAnErrorAndNothingLoads)
{
    Desk d(Mode::Ready);
    d.ads->initialise("", true);
    // Ten frames bring exactly one error, so it is not repeated every frame, and no ready notice
    // follows.
    d.frames(10);
    EXPECT_FALSE(d.ads->isInitialised());
    EXPECT_EQ(d.take(), (Notices{"error advert service: no game identifier; adverts stay off"}));
}

TEST(SimulatedAdService, ModeWords)
{
    Mode m = Mode::Ready;
    // Each accepted word differs from the value the mode holds at that point, so every check
    // proves that the call wrote its result.
    EXPECT_TRUE(SimulatedAdService::parseMode("never", m));
    EXPECT_EQ(m, Mode::Never);
    EXPECT_TRUE(SimulatedAdService::parseMode("fail", m));
    EXPECT_EQ(m, Mode::Fail);
    EXPECT_TRUE(SimulatedAdService::parseMode("ready", m));
    EXPECT_EQ(m, Mode::Ready);
    // The words are matched with their case.
    EXPECT_FALSE(SimulatedAdService::parseMode("Ready", m));
}

TEST(AdSettings, MissingFileGivesDefaultsBrokenFileOneLineNamingTheKey)
{
    test::TempFolder dir;
    eng::AssetDatabase db(dir.path());
    eng::AdSettings s;
    std::string error;
    // A missing file counts as success and leaves the defaults: no game identifier, and test mode
    // on.
    EXPECT_TRUE(eng::AdSettings::load(db, s, error));
    EXPECT_TRUE(s.gameId.empty());
    EXPECT_TRUE(s.testMode);

    std::filesystem::create_directories(dir / "settings");
    test::writeText(
        dir / "settings/ads.json",
        R"({"version":1,"gameId":"g-7","testMode":false,"placements":["a"],"readyDelay":0,"advertSeconds":3})");
    ASSERT_TRUE(eng::AdSettings::load(db, s, error)) << error;
    EXPECT_EQ(s.gameId, "g-7");
    EXPECT_FALSE(s.testMode);
    EXPECT_EQ(s.placements, (std::vector<std::string>{"a"}));
    // Zero is a valid delay; the table below shows that a negative one is refused.
    EXPECT_EQ(s.readyDelay, 0.0f);
    EXPECT_EQ(s.advertSeconds, 3.0f);

    struct Case {
        const char* text;
        // Text the error must contain: the key at fault or, when the file does not parse at all,
        // the general phrase. The number 1e999 belongs to the second kind, since it overflows a
        // double while parsing.
        const char* key;
    } cases[] = {{"{", "not valid JSON"},
                 {R"({"version":1,"readyDelay":1e999})", "not valid JSON"},
                 {R"({"gameId":"x"})", "version"},
                 {R"({"version":2})", "version"},
                 {R"({"version":1,"gameId":5})", "gameId"},
                 {R"({"version":1,"testMode":"yes"})", "testMode"},
                 {R"({"version":1,"placements":["a",""]})", "placements"},
                 {R"({"version":1,"readyDelay":-1})", "readyDelay"},
                 {R"({"version":1,"advertSeconds":"5"})", "advertSeconds"}};
    for (const Case& c : cases) {
        test::writeText(dir / "settings/ads.json", c.text);
        // A marker value in fresh settings shows up any partial write. In the case without a
        // version, for example, the file's gameId "x" must not replace "before".
        eng::AdSettings kept;
        kept.gameId = "before";
        error.clear();
        EXPECT_FALSE(eng::AdSettings::load(db, kept, error)) << c.text;
        EXPECT_NE(error.find("settings/ads.json: "), std::string::npos) << error;
        EXPECT_NE(error.find(c.key), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        EXPECT_EQ(kept.gameId, "before") << "nothing half-read";
    }
}

} // namespace
