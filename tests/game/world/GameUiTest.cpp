// The game screen's controls in a real scene: the pause button opens the pause panel and pauses,
// resume closes it, an app pause opens it too, the exit panel pauses while open and closes on its
// cancel or the back key, and the pause panel's toggles reach the sound switches.
#include "engine/assets/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/world/LevelManager.h"
#include "game/world/ProgressKeys.h"
#include "game/world/TimeManager.h"
#include "game/world/TimerCountdown.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct GameUi : ::testing::TestWithParam<const char*> {
    test::TestWorld w;
    void SetUp() override
    {
        std::string error;
        ASSERT_TRUE(w.engine().scenes().loadNow(GetParam(), error)) << error;
        w.step(3);
    }
    void click(const std::string& path)
    {
        eng::Object* o = w.find(path);
        ASSERT_NE(o, nullptr) << path;
        o->getComponent<eng::Button>()->onClick.invoke();
    }
    bool shown(const std::string& path) { return w.find(path)->activeInHierarchy(); }
    float timeScale() { return w.scene().time().timeScale(); }
};

TEST_P(GameUi, PauseButtonOpensThePanelAndResumeClosesIt)
{
    ASSERT_FALSE(shown("/Canvas/PausePanel"));
    click("/Canvas/PauseButton");
    EXPECT_TRUE(shown("/Canvas/PausePanel/MainPanel/SavePosButton"));
    EXPECT_EQ(timeScale(), 0);
    w.step(5);
    EXPECT_EQ(timeScale(), 0) << "the game stays paused behind the panel";

    click("/Canvas/PausePanel/MainPanel/ResumeButton");
    EXPECT_FALSE(shown("/Canvas/PausePanel"));
    EXPECT_EQ(timeScale(), 1);
}

TEST_P(GameUi, ExitPanelOpensOnTheBackKeyAndCancelClosesIt)
{
    w.key(eng::Input::Key::Escape, true);
    w.step(1);
    w.key(eng::Input::Key::Escape, false);
    w.step(1);
    ASSERT_TRUE(shown("/Canvas/ExitPanel"));
    click("/Canvas/ExitPanel/CancelButton");
    EXPECT_FALSE(shown("/Canvas/ExitPanel"));
}

TEST_P(GameUi, PausePanelTogglesSwitchSoundAndMusic)
{
    click("/Canvas/PauseButton");
    w.find("/Canvas/PausePanel/MainPanel/SoundToggle")->getComponent<eng::Toggle>()->setIsOn(true);
    w.find("/Canvas/PausePanel/MainPanel/MusicToggle")->getComponent<eng::Toggle>()->setIsOn(true);
    EXPECT_EQ(game::get(w.prefs(), game::keys::OffSound), 1);
    EXPECT_EQ(game::get(w.prefs(), game::keys::OffMusic), 1);
}

TEST_P(GameUi, AnAppPauseOpensThePausePanelAndTheClockWaitsForThePlayer)
{
    w.step(50);
    const float before = game::TimerCountdown::seconds;
    ASSERT_GT(before, 0.9f);
    w.engine().appPause(true); // the window lost focus, the phone sent the app away
    EXPECT_TRUE(shown("/Canvas/PausePanel"));
    EXPECT_EQ(timeScale(), 0);
    w.step(50);
    w.engine().appPause(false);
    w.step(50);
    EXPECT_TRUE(shown("/Canvas/PausePanel")) << "coming back leaves the game paused";
    EXPECT_EQ(game::TimerCountdown::seconds, before) << "the clock did not run behind the player's back";

    click("/Canvas/PausePanel/MainPanel/ResumeButton");
    w.step(50);
    EXPECT_NEAR(game::TimerCountdown::seconds, before + 1.0f, 1e-3f);
}

TEST_P(GameUi, TheExitPanelPausesWhileOpenAndTheBackKeyClosesIt)
{
    auto back = [&] {
        w.key(eng::Input::Key::Escape, true);
        w.step(1);
        w.key(eng::Input::Key::Escape, false);
        w.step(1);
    };
    // From play: open, paused, closed by the back key, running again.
    back();
    ASSERT_TRUE(shown("/Canvas/ExitPanel"));
    EXPECT_EQ(timeScale(), 0);
    const float clock = game::TimerCountdown::seconds;
    w.step(20);
    EXPECT_EQ(game::TimerCountdown::seconds, clock);
    back();
    EXPECT_FALSE(shown("/Canvas/ExitPanel"));
    EXPECT_EQ(timeScale(), 1);

    // Closed by its cancel control: running again.
    back();
    click("/Canvas/ExitPanel/CancelButton");
    EXPECT_EQ(timeScale(), 1);

    // An advert ending while it is open leaves the game paused behind it.
    back();
    w.find("/TimeManager")->getComponent<game::TimeManager>()->endPause(false);
    EXPECT_EQ(timeScale(), 0);
    back();
    EXPECT_EQ(timeScale(), 1);

    // Over the pause panel: closing the exit panel leaves the game paused behind the pause panel.
    click("/Canvas/PauseButton");
    back();
    ASSERT_TRUE(shown("/Canvas/ExitPanel"));
    back();
    EXPECT_FALSE(shown("/Canvas/ExitPanel"));
    EXPECT_TRUE(shown("/Canvas/PausePanel"));
    EXPECT_EQ(timeScale(), 0);
}

TEST_P(GameUi, OnceTheRunEndsNoPauseOrBackKeyHoldsItUpBehindTheEndScreens)
{
    auto* level = w.find("/LevelManager")->getComponent<game::LevelManager>();
    auto tap = [&](eng::Input::Key k) {
        w.key(k, true);
        w.step(1);
        w.key(k, false);
        w.step(1);
    };
    level->Dead();
    // In the wait before the fade, while it darkens, and on the death screen.
    for (int frames : {10, 60, 80}) {
        w.step(frames);
        w.engine().appPause(true);
        w.engine().appPause(false);
        tap(eng::Input::Key::Escape);
        tap(eng::Input::Key::Pause);
        EXPECT_FALSE(w.find("/Canvas/PauseButton")->getComponent<eng::Button>()->acceptsPointer())
            << "a tap on the button under the fade does nothing";
        EXPECT_FALSE(shown("/Canvas/PausePanel"));
        EXPECT_FALSE(shown("/Canvas/ExitPanel"));
        EXPECT_EQ(timeScale(), 1);
    }
    EXPECT_TRUE(shown("/Canvas/DeadStats")) << "the sequence ran on to the death screen";
}

TEST_P(GameUi, AResetFromThePausePanelRunsOnThroughAnAppPause)
{
    click("/Canvas/PauseButton");
    click("/Canvas/PausePanel/RunPanel/ResetClockButton");
    EXPECT_EQ(timeScale(), 1);
    w.engine().appPause(true);
    EXPECT_FALSE(shown("/Canvas/PausePanel")) << "the reload is on its way: no pause under the fade";
    EXPECT_EQ(timeScale(), 1);
}

INSTANTIATE_TEST_SUITE_P(Scenes, GameUi, ::testing::Values("testroom", "testworld"));

} // namespace
