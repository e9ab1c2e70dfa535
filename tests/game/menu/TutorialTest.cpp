// The tutorial's pages and its pointer: Next and Back page through, Next on the last page or the close
// control closes the tutorial ready to start again, and the pointer goes once the tutor has been met.
#include "engine/core/Object.h"
#include "engine/ui/UiSystem.h"
#include "game/menu/TutorialControl.h"
#include "game/world/ProgressKeys.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

struct Tutorial {
    test::TestWorld w;
    game::TutorialControl* control = nullptr;
    Tutorial()
    {
        w.load(R"({"version":1,"objects":[{"prefab":"prefabs/tutorial.json"}]})");
        w.find("/Tutorial")->setActive(true); // as the world's first load shows it
        w.step();
        control = w.find("/Tutorial")->getComponent<game::TutorialControl>();
    }
    // The shown pages as digits, "-" when the tutorial is closed: "0", "1", "-0".
    std::string shown()
    {
        std::string s = w.find("/Tutorial")->activeSelf() ? "" : "-";
        for (int i = 0; i < 3; ++i)
            if (w.find("/Tutorial/Panel/Page" + std::to_string(i))->activeSelf())
                s += char('0' + i);
        return s;
    }
};

TEST(TutorialControl, PagesThroughAndClosesOnTheLastPageReadyToStartAgain)
{
    Tutorial t;
    struct Step {
        void (game::TutorialControl::*press)();
        const char* shown;
    } steps[] = {
        {&game::TutorialControl::PrevButton, "0"}, // Back on the first page keeps it
        {&game::TutorialControl::NextButton, "1"},  {&game::TutorialControl::NextButton, "2"},
        {&game::TutorialControl::PrevButton, "1"},  {&game::TutorialControl::NextButton, "2"},
        {&game::TutorialControl::NextButton, "-0"}, // closed, with the first page ready
    };
    EXPECT_EQ(t.shown(), "0");
    for (const Step& s : steps) {
        (t.control->*s.press)();
        EXPECT_EQ(t.shown(), s.shown);
    }
    t.w.find("/Tutorial")->setActive(true);
    EXPECT_EQ(t.shown(), "0") << "opened again, it starts from its first page";
}

TEST(TutorialControl, ThePagesOwnButtonsDriveIt)
{
    Tutorial t;
    std::string error;
    auto* ui = t.w.scene().system<eng::UiSystem>();
    ASSERT_NE(ui, nullptr);
    for (const char* page : {"Page0", "Page1", "Page2"}) {
        const std::string button = std::string("/Tutorial/Panel/") + page + "/NextButton";
        ASSERT_TRUE(ui->pressPath(button, error)) << error;
        ASSERT_TRUE(ui->unpressPath(button, error)) << error;
        t.w.step();
    }
    EXPECT_EQ(t.shown(), "-0");
}

// Enter turns the page like Next and the back key closes the tutorial, so a keyboard or pad player can
// read through or put it away; not Jump (the hero's, which the first page asks the player to try), not
// while a screen panel is open. The tutorial holds the game still, so the keys work while paused.
TEST(TutorialKeys, EnterTurnsThePageAndBackClosesUnlessAScreenPanelHasTheKeys)
{
    test::TestWorld w;
    w.load(R"({"version":1,"objects":[
      {"prefab":"prefabs/tutorial.json","overrides":{":TutorialKeys.Focus":"/Screen:MenuFocus"}},
      {"name":"Screen","components":[{"type":"MenuFocus","Panels":["/Screen/Panel"]}],
       "children":[{"name":"Panel","active":false}]}]})");
    w.find("/Tutorial")->setActive(true);
    w.step();
    auto page = [&] {
        if (!w.find("/Tutorial")->activeSelf())
            return -1;
        for (int i = 0; i < 3; ++i)
            if (w.find("/Tutorial/Panel/Page" + std::to_string(i))->activeSelf())
                return i;
        return -2;
    };
    auto press = [&](eng::Input::Key k) {
        w.key(k, true);
        w.step();
        w.key(k, false);
        w.step();
    };
    press(eng::Input::Key::Jump);
    EXPECT_EQ(page(), 0) << "jump is the hero's";
    press(eng::Input::Key::Submit);
    EXPECT_EQ(page(), 1);
    w.scene().time().setTimeScale(0);
    press(eng::Input::Key::Submit);
    EXPECT_EQ(page(), 2) << "paused, as the tutorial holds the game";
    w.find("/Screen/Panel")->setActive(true);
    press(eng::Input::Key::Submit);
    press(eng::Input::Key::Escape);
    EXPECT_EQ(page(), 2) << "a screen panel is open";
    w.find("/Screen/Panel")->setActive(false);
    press(eng::Input::Key::Escape);
    EXPECT_EQ(page(), -1) << "the back key closes it from any page";
    w.find("/Tutorial")->setActive(true);
    EXPECT_EQ(page(), 0) << "and it opens again from its first page";
    press(eng::Input::Key::Submit);
    press(eng::Input::Key::Submit);
    press(eng::Input::Key::Submit);
    EXPECT_EQ(page(), -1) << "the last page closes it";
}

TEST(TutorialControl, TheCloseControlClosesFromAnyPageReadyToStartAgain)
{
    Tutorial t;
    std::string error;
    auto* ui = t.w.scene().system<eng::UiSystem>();
    t.control->NextButton();
    ASSERT_EQ(t.shown(), "1");
    ASSERT_TRUE(ui->pressPath("/Tutorial/Panel/CloseButton", error)) << error;
    ASSERT_TRUE(ui->unpressPath("/Tutorial/Panel/CloseButton", error)) << error;
    t.w.step();
    EXPECT_EQ(t.shown(), "-0");
}

// The pointer above the tutor, the hero floating in from the side.
struct Pointer {
    test::TestWorld w;
    explicit Pointer(int tutorCompleted)
    {
        game::set(w.prefs(), game::keys::TutorCompleted, tutorCompleted);
        w.load(R"({"version":1,"objects":[
          {"name":"Player","tag":"Player","layer":"Player","position":[10,0],
           "components":[{"type":"Body2D","bodyType":"dynamic","gravityScale":0,"freezeRotation":true},
                         {"type":"BoxCollider","size":[0.8,1.2]}]},
          {"name":"TutorialPointer","prefab":"prefabs/tutorial_pointer.json","position":[4.4,0]}]})");
        w.step(2);
    }
    bool shown() { return w.find("/TutorialPointer")->activeSelf(); }
};

TEST(HidePointer, GoesWhenTheHeroReachesTheTutorOrOnceTheTutorHasBeenMet)
{
    {
        Pointer p(0);
        EXPECT_TRUE(p.shown());
        p.w.find("/Player")->setPosition(eng::Vec3(3, 0, 0)); // near its marker, not at the tutor
        p.w.step(3);
        EXPECT_TRUE(p.shown());
        p.w.find("/Player")->setPosition(eng::Vec3(0, 0, 0)); // at the tutor, left of the marker
        p.w.step(3);
        EXPECT_FALSE(p.shown());
    }
    Pointer met(1);
    EXPECT_FALSE(met.shown()) << "the lesson was had in an earlier run";
}

} // namespace
