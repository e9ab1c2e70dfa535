// Every screen lays out without overlap from small landscape windows to wide and tall phones: the
// menu's statistics beside its hats, the pause panel's four boxes and the buttons of its main box, the area
// caption beside the dialogue panel, the tutorial on screen; and the tutorial, opened again from the pause
// panel, holds the game until it is closed.
#include "engine/assets/SceneManager.h"
#include "engine/core/Time.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

const std::pair<int, int> kScreens[] = {{800, 600}, {1280, 720}, {2400, 1080}, {1080, 2400}};

eng::Rect rectOf(test::TestWorld& w, const std::string& path)
{
    eng::Object* o = w.find(path);
    EXPECT_NE(o, nullptr) << path;
    const eng::UiRect* r = o ? o->getComponent<eng::UiRect>() : nullptr;
    return r ? r->screenRect() : eng::Rect{};
}

bool overlap(const eng::Rect& a, const eng::Rect& b)
{
    return a.x < b.right() && b.x < a.right() && a.y < b.y + b.h && b.y < a.y + a.h;
}

bool inside(const eng::Rect& r, const eng::Rect& area)
{
    constexpr float kSlack = 0.5f;
    return r.x >= area.x - kSlack && r.right() <= area.right() + kSlack && r.y >= area.y - kSlack &&
           r.y + r.h <= area.y + area.h + kSlack;
}

// Pairwise apart, each inside `area`.
void expectApart(test::TestWorld& w, const std::vector<std::string>& paths, const eng::Rect& area)
{
    std::vector<eng::Rect> rects;
    for (const std::string& p : paths) {
        rects.push_back(rectOf(w, p));
        EXPECT_GT(rects.back().w, 0) << p << " is laid out";
        EXPECT_TRUE(inside(rects.back(), area)) << p << " lies outside the screen's picture";
    }
    for (size_t i = 0; i < rects.size(); ++i)
        for (size_t j = i + 1; j < rects.size(); ++j)
            EXPECT_FALSE(overlap(rects[i], rects[j])) << paths[i] << " overlaps " << paths[j];
}

TEST(ScreenLayout, TheMenusStatisticsAndHatsStayApartAndOnScreen)
{
    for (auto [width, height] : kScreens) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        test::TestWorld w;
        w.engine().platform().setScreenSize(width, height);
        std::string error;
        ASSERT_TRUE(w.engine().scenes().loadNow("menu", error)) << error;
        w.step(2);
        const eng::Rect screen{0, 0, float(width), float(height)};
        expectApart(w, {"/Canvas/Statistics", "/Canvas/HatChooser", "/Canvas/Buttons", "/Canvas/Title"},
                    screen);
    }
}

TEST(ScreenLayout, ThePausePanelsBoxesTheCaptionAndTheDialogueStayApart)
{
    for (auto [width, height] : kScreens) {
        SCOPED_TRACE(std::to_string(width) + "x" + std::to_string(height));
        test::TestWorld w;
        w.engine().platform().setScreenSize(width, height);
        std::string error;
        ASSERT_TRUE(w.loadWorldPastTheTutorial(error)) << error;
        w.step(2);
        const eng::Rect picture = w.find("/Canvas")->getComponent<eng::Canvas>()->pixelRect();
        w.find("/Canvas/PausePanel")->setActive(true);
        w.step(1);
        const std::string pause = "/Canvas/PausePanel/";
        expectApart(w, {pause + "MainPanel", pause + "SplitsPanel", pause + "HatChooser", pause + "RunPanel"},
                    picture);
        const std::string main = pause + "MainPanel/";
        expectApart(w,
                    {main + "RoomLabelPause", main + "ClockPause", main + "SavePosButton",
                     main + "ResumeButton", main + "SoundToggle", main + "MusicToggle",
                     main + "SettingsButton", main + "TutorialButton", main + "QuitButton"},
                    rectOf(w, pause + "MainPanel"));
        w.find("/Canvas/PausePanel")->setActive(false);
        w.find("/Canvas/DialoguePanel")->setActive(true);
        w.find("/Canvas/LevelCaption/Box")->setActive(true);
        w.find("/Tutorial")->setActive(true);
        w.step(1);
        expectApart(w, {"/Canvas/DialoguePanel", "/Canvas/LevelCaption/Box"}, picture);
        EXPECT_TRUE(inside(rectOf(w, "/Tutorial/Panel"), picture));
    }
}

// The pixel font never goes below 16 px, so at 800x600 (the panel at 0.625) a split's text takes 1.6
// times the room it takes at 1280x720: each zone's name, in either language, and the longest time
// fit their own boxes, and a row's name and time boxes stay apart.
TEST(ScreenLayout, ThePausePanelsSplitNamesAndTimesStayApart)
{
    const char* const kLongestTime = "59:59.9";
    for (const char* language : {"en", "ru"})
        for (auto [width, height] : kScreens) {
            SCOPED_TRACE(std::string(language) + " " + std::to_string(width) + "x" + std::to_string(height));
            test::TestWorld w;
            w.engine().platform().setLanguage(language);
            w.engine().platform().setScreenSize(width, height);
            std::string error;
            ASSERT_TRUE(w.loadWorldPastTheTutorial(error)) << error;
            w.step(2);
            w.find("/Canvas/PausePanel")->setActive(true);
            w.step(1);
            const std::string splits = "/Canvas/PausePanel/SplitsPanel/";
            const eng::Rect panel = rectOf(w, "/Canvas/PausePanel/SplitsPanel");
            for (int i = 0; i < 7; ++i) {
                const std::string row = splits + "Row" + std::to_string(i);
                const std::string time = splits + "Time" + std::to_string(i);
                eng::Text* name = w.find(row)->getComponent<eng::Text>();
                eng::Text* clock = w.find(time)->getComponent<eng::Text>();
                ASSERT_FALSE(name->text.empty()) << row << " names its zone";
                clock->text = kLongestTime;
                const eng::Rect nameBox = rectOf(w, row), timeBox = rectOf(w, time);
                EXPECT_FALSE(overlap(nameBox, timeBox)) << row << " overlaps " << time;
                EXPECT_TRUE(inside(nameBox, panel) && inside(timeBox, panel)) << row << " leaves the panel";
                EXPECT_LE(name->preferredSize().x, nameBox.w / name->pixelScale() + 0.5f) << name->text;
                EXPECT_LE(clock->preferredSize().x, timeBox.w / clock->pixelScale() + 0.5f) << clock->text;
            }
            EXPECT_FALSE(w.find(splits + "Diff0")->activeSelf()) << "no third column beside the menu";
        }
}

TEST(ScreenLayout, ThePausePanelOpensTheTutorialWhichHoldsTheGameUntilItIsClosed)
{
    test::TestWorld w;
    std::string error;
    ASSERT_TRUE(w.loadWorldPastTheTutorial(error)) << error;
    w.step(2);
    ASSERT_FALSE(w.find("/Tutorial")->activeSelf()) << "seen before: not shown at the start";
    auto press = [&](const std::string& path) {
        auto* ui = w.scene().system<eng::UiSystem>();
        ASSERT_TRUE(ui->pressPath(path, error)) << error;
        ASSERT_TRUE(ui->unpressPath(path, error)) << error;
        w.step(1);
    };
    press("/Canvas/PauseButton");
    ASSERT_TRUE(w.find("/Canvas/PausePanel")->activeSelf());
    press("/Canvas/PausePanel/MainPanel/TutorialButton");
    EXPECT_FALSE(w.find("/Canvas/PausePanel")->activeSelf());
    EXPECT_TRUE(w.find("/Tutorial")->activeSelf());
    EXPECT_TRUE(w.find("/Tutorial/Panel/Page0")->activeSelf()) << "from its first page";
    w.step(30);
    EXPECT_EQ(w.scene().time().timeScale(), 0.0f) << "the world holds still under the tutorial";
    w.key(eng::Input::Key::Escape, true);
    w.step(1);
    w.key(eng::Input::Key::Escape, false);
    w.step(1);
    EXPECT_FALSE(w.find("/Tutorial")->activeSelf()) << "the back key closed it";
    EXPECT_FALSE(w.find("/Canvas/ExitPanel")->activeSelf()) << "and opened no exit panel";
    EXPECT_EQ(w.scene().time().timeScale(), 1.0f) << "play goes on";
}

// On a new game the tutorial opens over a still world; an app pause or the Pause key opens no pause
// panel beneath it (its Resume would run the clock under the tutorial), and closing it gives the pause
// button back.
TEST(ScreenLayout, ANewGamesTutorialHoldsTheWorldAndTakesThePauseButtonWhileOpen)
{
    test::TestWorld w;
    std::string error;
    ASSERT_TRUE(w.engine().scenes().loadNow("world", error)) << error;
    w.step(2);
    ASSERT_TRUE(w.find("/Tutorial")->activeSelf());
    EXPECT_EQ(w.scene().time().timeScale(), 0.0f);
    w.scene().deliverAppPause(true);
    w.scene().deliverAppPause(false);
    w.step(1);
    w.key(eng::Input::Key::Pause, true);
    w.step(1);
    w.key(eng::Input::Key::Pause, false);
    w.step(1);
    EXPECT_FALSE(w.find("/Canvas/PausePanel")->activeSelf()) << "no pause panel under the tutorial";
    EXPECT_EQ(w.scene().time().timeScale(), 0.0f);
    w.key(eng::Input::Key::Escape, true);
    w.step(1);
    w.key(eng::Input::Key::Escape, false);
    w.step(1);
    EXPECT_FALSE(w.find("/Tutorial")->activeSelf());
    EXPECT_EQ(w.scene().time().timeScale(), 1.0f);
    auto* pause = w.find("/Canvas/PauseButton")->getComponent<eng::Button>();
    EXPECT_TRUE(pause->interactable()) << "the pause button is the player's again";
}

} // namespace
