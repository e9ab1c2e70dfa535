// Keyboard and gamepad control of the menu: the focus skips controls that take no press, wraps,
// moves into an open question and back, and Enter presses what it shows.
#include "game/menu/MenuFocus.h"

#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

struct Keys {
    test::TestWorld w;
    explicit Keys(bool run, bool crown = false)
    {
        if (run)
            w.prefs().setInt("DisConBut", 1);
        if (crown)
            w.prefs().setInt("Achievement3", 1);
        w.engine().scenes().setBuildList({"scenes/menu.json", EMBERLEAP_FIXTURES_DIR "/menu_world.json"});
        w.engine().scenes().setWaitForReads(true);
        std::string error;
        EXPECT_TRUE(w.engine().scenes().loadNow("0", error)) << error;
        w.step();
    }
    void tap(eng::Input::Key k)
    {
        w.key(k, true);
        w.step();
        w.key(k, false);
        w.step();
    }
    std::string focused()
    {
        eng::Selectable* s = w.find("/MenuManager")->getComponent<game::MenuFocus>()->focused();
        return s ? s->object().name() : "";
    }
    std::string frameOn()
    {
        eng::Object* frame = w.find("/MenuManager")->getComponent<game::MenuFocus>()->Highlight.get();
        return frame && frame->activeInHierarchy() && frame->parent() ? frame->parent()->name() : "";
    }
};

TEST(MenuFocus, ArrowsWalkTheInteractableControlsAndWrap)
{
    using K = eng::Input::Key;
    struct Case {
        bool run, crown;
        std::vector<K> taps;
        const char* focused;
    };
    // The menu's controls, then the hat chooser's: locked hats take no press, "No hat" always does.
    const Case cases[] = {
        {false, false, {}, "NewGameButton"}, // Continue takes no press on an empty store
        {true, false, {}, "ContinueButton"},
        {true, false, {K::Down}, "NewGameButton"},
        {true, false, {K::Down, K::Down, K::Down}, "MusicToggle"},
        {true, false, {K::Up}, "ClearButton"},
        {true, false, {K::Down, K::Down, K::Down, K::Down}, "SettingsButton"},
        {true, false, {K::Down, K::Down, K::Down, K::Down, K::Down}, "AboutButton"},
        {true, false, {K::Down, K::Down, K::Down, K::Down, K::Down, K::Down}, "QuitButton"},
        {false, false, {K::Down, K::Down, K::Down, K::Down, K::Down, K::Down, K::Down}, "NewGameButton"},
        {true, false, {K::Right, K::Left, K::Left}, "ClearButton"},
        {true, true, {K::Down, K::Down, K::Down, K::Down, K::Down, K::Down, K::Down}, "HatButton3"},
    };
    for (const Case& c : cases) {
        Keys k(c.run, c.crown);
        for (K key : c.taps)
            k.tap(key);
        EXPECT_EQ(k.focused(), c.focused) << "case ending on " << c.focused;
        EXPECT_EQ(k.frameOn(), c.focused) << "the frame shows the focus";
    }
}

TEST(MenuFocus, EnterPressesTheFocusedControlAndTheQuestionTakesTheFocus)
{
    using K = eng::Input::Key;
    Keys k(true);
    k.tap(K::Down);
    k.tap(K::Down);
    k.tap(K::Submit);
    EXPECT_TRUE(k.w.find("/Canvas/Buttons/SoundToggle")->getComponent<eng::Toggle>()->isOn());
    EXPECT_EQ(k.w.prefs().getInt("OffSound"), 1);

    k.tap(K::Up);
    k.tap(K::Submit); // New Game over a run: the question
    ASSERT_TRUE(k.w.find("/Canvas/ConfirmPanel")->activeInHierarchy());
    EXPECT_EQ(k.focused(), "YesButton");
    k.tap(K::Right);
    EXPECT_EQ(k.focused(), "NoButton");
    k.tap(K::Jump); // the gamepad's A presses too
    EXPECT_FALSE(k.w.find("/Canvas/ConfirmPanel")->activeInHierarchy());
    EXPECT_EQ(k.w.prefs().getInt("DisConBut"), 1) << "the run is kept";
    EXPECT_EQ(k.focused(), "NewGameButton") << "back where the question was asked";

    k.tap(K::Escape);
    ASSERT_TRUE(k.w.find("/Canvas/ExitPanel")->activeInHierarchy());
    EXPECT_EQ(k.focused(), "QuitButton");
}

TEST(MenuFocus, TheMenusQuitButtonAsksAsTheBackKeyDoes)
{
    using K = eng::Input::Key;
    Keys k(false);
    for (int i = 0; i < 5; ++i)
        k.tap(K::Down);
    ASSERT_EQ(k.focused(), "QuitButton");
    k.tap(K::Submit);
    ASSERT_TRUE(k.w.find("/Canvas/ExitPanel")->activeInHierarchy());
    eng::Selectable* asked = k.w.find("/MenuManager")->getComponent<game::MenuFocus>()->focused();
    ASSERT_NE(asked, nullptr);
    EXPECT_EQ(asked->object().parent()->name(), "Box") << "the question's own Quit takes the focus";
    k.tap(K::Right);
    EXPECT_EQ(k.focused(), "CancelButton");
    k.tap(K::Submit);
    EXPECT_FALSE(k.w.find("/Canvas/ExitPanel")->activeInHierarchy());
}

TEST(MenuFocus, TheLoadingScreenTakesTheFocusAway)
{
    using K = eng::Input::Key;
    Keys k(true);
    k.tap(K::Submit); // Continue
    for (int i = 0; i < 200 && !k.w.find("/Canvas/LoadingScreen")->activeInHierarchy(); ++i)
        k.w.step();
    ASSERT_TRUE(k.w.find("/Canvas/LoadingScreen")->activeInHierarchy());
    k.w.step(); // the focus follows on the next frame
    EXPECT_EQ(k.focused(), "");
    EXPECT_EQ(k.frameOn(), "");
}

} // namespace
