// The game screen's controls in a real scene: the pause button opens the pause panel and pauses,
// resume closes it, the exit panel's cancel closes it, and the pause panel's toggles reach the
// sound switches.
#include "engine/assets/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "game/world/ProgressKeys.h"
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

INSTANTIATE_TEST_SUITE_P(Scenes, GameUi, ::testing::Values("testroom", "testworld"));

} // namespace
