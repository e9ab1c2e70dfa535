// Every panel of the game screen, and the main menu's About, played with keys alone: opened by keys (or by
// the run's own end), each of its controls reached by the arrows with the focus frame on it, and pressed by
// Enter, Space or a pad's A. The presses are caught before the controls' own bindings run, so one pass can
// press Quit and Delete without quitting or deleting.
#include "engine/core/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "game/menu/MenuFocus.h"
#include "game/world/LevelManager.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <set>
#include <string>
#include <vector>

namespace {

using Key = eng::Input::Key;

struct Panels {
    test::TestWorld w;
    game::MenuFocus* focus = nullptr;

    // The game's screen, or with `menu` the main menu's.
    explicit Panels(bool menu = false)
    {
        // Every hat earned, so that every hat button takes a press.
        for (int k = 1; k <= 10; ++k)
            w.prefs().setInt("Achievement" + std::to_string(k), 1);
        std::string error;
        EXPECT_TRUE(w.engine().scenes().loadNow(menu ? "menu" : "testworld", error)) << error;
        w.step(3);
        focus = w.find(menu ? "/MenuManager" : "/Canvas")->getComponent<game::MenuFocus>();
    }
    void tap(Key k)
    {
        w.key(k, true);
        w.step();
        w.key(k, false);
        w.step();
    }
    void tapPadA()
    {
        w.engine().input().setPadJump(true);
        w.step();
        w.engine().input().setPadJump(false);
        w.step();
    }
    // Down until the focus is on `target`; false when a whole round of the panel did not get there.
    bool reach(const eng::Selectable* target)
    {
        for (int i = 0; i < 64; ++i) {
            if (focus->focused() == target)
                return true;
            tap(Key::Down);
        }
        return focus->focused() == target;
    }
    bool reachNamed(const std::string& path) { return reach(w.find(path)->getComponent<eng::Selectable>()); }
    void open(const std::string& button)
    {
        ASSERT_TRUE(reachNamed(button)) << button;
        tap(Key::Submit);
    }
    game::LevelManager* level() { return w.find("/LevelManager")->getComponent<game::LevelManager>(); }
};

struct PanelCase {
    const char* name;
    std::function<void(Panels&)> open; // by keys, or by the run's end
    const char* panel;                 // whose controls the focus walks
    std::vector<std::string> mustHave; // controls that must be among them (so the walk is not empty)
    bool menu = false;                 // on the main menu, where nothing pauses
};

void PrintTo(const PanelCase& c, std::ostream* os)
{
    *os << c.name;
}

const PanelCase kPanels[] = {
    {"PauseHatsAndRun",
     [](Panels& p) { p.tap(Key::Pause); },
     "/Canvas/PausePanel",
     {"ResumeButton", "SoundToggle", "MusicToggle", "SettingsButton", "TutorialButton", "QuitButton",
      "HatButton1", "HatButton10", "BackToStartButton", "ResetClockButton", "DeleteAllButton"}},
    {"Settings",
     [](Panels& p) {
         p.tap(Key::Pause);
         p.open("/Canvas/PausePanel/MainPanel/SettingsButton");
     },
     "/Canvas/PausePanel/SettingsPanel",
     {"MasterSlider", "FullscreenToggle", "ControlsButton", "BackButton"}},
    {"Controls",
     [](Panels& p) {
         p.tap(Key::Pause);
         p.open("/Canvas/PausePanel/MainPanel/SettingsButton");
         p.open("/Canvas/PausePanel/SettingsPanel/Box/ControlsButton");
     },
     "/Canvas/PausePanel/SettingsPanel/ControlsPanel",
     {"ResetButton", "BackButton"}},
    {"ConfirmDelete",
     [](Panels& p) {
         p.tap(Key::Pause);
         p.open("/Canvas/PausePanel/RunPanel/DeleteAllButton");
     },
     "/Canvas/PausePanel/ConfirmDelete",
     {"DeleteButton", "KeepButton"}},
    {"Exit", [](Panels& p) { p.tap(Key::Escape); }, "/Canvas/ExitPanel", {"QuitButton", "CancelButton"}},
    {"ExitFromPause",
     [](Panels& p) {
         p.tap(Key::Pause);
         p.open("/Canvas/PausePanel/MainPanel/QuitButton");
     },
     "/Canvas/ExitPanel",
     {"QuitButton", "CancelButton"}},
    {"DeathScreen",
     [](Panels& p) {
         p.level()->Dead();
         p.w.step(150); // the fade and 2.5 s
     },
     "/Canvas/DeadStats",
     {"TryAgainButton"}},
    {"FinalStatistics",
     [](Panels& p) {
         p.level()->LevelCompleted();
         p.w.step(450); // 7 s, the fade and 1.5 s
     },
     "/Canvas/FinalStats",
     {"PlayAgainButton"}},
    {"MenuAbout",
     [](Panels& p) { p.open("/Canvas/Buttons/AboutButton"); },
     "/Canvas/AboutPanel",
     {"PreviousButton", "NextButton", "CloseButton"},
     true},
};

struct PanelKeys : ::testing::TestWithParam<PanelCase> {};

// The bindings of a control's events, taken out while the test presses it and put back after.
struct Caught {
    eng::UiEvent* events[3] = {};
    std::vector<eng::UiBinding> saved[3];
    int calls = 0;
    explicit Caught(eng::Selectable* s)
    {
        if (auto* b = dynamic_cast<eng::Button*>(s)) {
            events[0] = &b->onPress;
            events[1] = &b->onRelease;
            events[2] = &b->onClick;
        } else if (auto* t = dynamic_cast<eng::Toggle*>(s)) {
            events[0] = &t->onValueChanged;
        } else if (auto* sl = dynamic_cast<eng::Slider*>(s)) {
            events[0] = &sl->onValueChanged;
        }
        for (int i = 0; i < 3; ++i)
            if (events[i]) {
                saved[i] = std::move(events[i]->bindings);
                events[i]->bindings.clear();
            }
        if (eng::UiEvent* last = events[2] ? events[2] : events[0])
            last->addListener([this](const eng::MethodArg&) { ++calls; });
    }
    ~Caught()
    {
        for (int i = 0; i < 3; ++i)
            if (events[i]) {
                events[i]->removeAllListeners();
                events[i]->bindings = std::move(saved[i]);
            }
    }
};

TEST_P(PanelKeys, EveryControlIsReachedWithTheFrameOnItAndPressedByKeys)
{
    const PanelCase& c = GetParam();
    Panels p(c.menu);
    ASSERT_NE(p.focus, nullptr);
    c.open(p);
    eng::Object* panel = p.w.find(c.panel);
    ASSERT_NE(panel, nullptr);
    ASSERT_TRUE(panel->activeInHierarchy()) << "the panel did not open";
    EXPECT_EQ(p.w.scene().time().timeScale(), c.menu || c.panel == std::string("/Canvas/DeadStats") ||
                                                      c.panel == std::string("/Canvas/FinalStats")
                                                  ? 1.0f
                                                  : 0.0f);

    // The controls a pointer could press now; those of a panel opened over this one are not shown.
    std::vector<eng::Selectable*> controls;
    panel->getComponentsInChildren(controls);
    std::erase_if(controls, [](eng::Selectable* s) { return !s->acceptsPointer(); });
    std::set<std::string> names;
    for (eng::Selectable* s : controls)
        names.insert(s->object().name());
    for (const std::string& must : c.mustHave)
        EXPECT_TRUE(names.count(must)) << must << " is not among the panel's controls";

    int n = 0;
    for (eng::Selectable* s : controls) {
        const std::string path = s->object().path();
        SCOPED_TRACE(path);
        ASSERT_TRUE(p.reach(s)) << "the arrows never reach it";
        const eng::Object* frame = p.focus->Highlight.get();
        ASSERT_NE(frame, nullptr);
        EXPECT_TRUE(frame->activeInHierarchy() && frame->parent() == &s->object()) << "no focus frame on it";

        if (auto* slider = dynamic_cast<eng::Slider*>(s)) {
            const float before = slider->value();
            Caught caught(s);
            p.tap(before < slider->maxValue() ? Key::Right : Key::Left);
            EXPECT_NE(slider->value(), before) << "the side arrows do not move the slider";
            slider->setValue(before);
            continue;
        }
        auto* toggle = dynamic_cast<eng::Toggle*>(s);
        const bool wasOn = toggle && toggle->isOn();
        {
            Caught caught(s);
            // Enter, Space (the jump key) and a pad's A take turns.
            switch (n++ % 3) {
            case 0:
                p.tap(Key::Submit);
                break;
            case 1:
                p.tap(Key::Jump);
                break;
            default:
                p.tapPadA();
                break;
            }
            EXPECT_EQ(caught.calls, 1) << "the key did not press it";
            if (toggle)
                toggle->setIsOn(wasOn);
        }
        ASSERT_TRUE(panel->activeInHierarchy()) << "pressing it closed the panel";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, PanelKeys, ::testing::ValuesIn(kPanels),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace

namespace {

std::vector<std::string> canvasChildren(test::TestWorld& w)
{
    std::vector<std::string> names;
    const eng::Object* canvas = w.find("/Canvas");
    for (int i = 0; i < canvas->childCount(); ++i)
        names.push_back(canvas->child(i)->name());
    return names;
}

TEST(EndScreens, TheFadeAndTheEndScreensAreDrawnOverEveryPanelOfTheWorld)
{
    test::TestWorld w;
    std::string error;
    ASSERT_TRUE(w.loadWorldPastTheTutorial(error)) << error;
    w.step(3);
    const std::vector<std::string> onTop{"PausePanel", "ExitPanel", "BlackScreenFade", "DeadStats",
                                         "FinalStats"};
    auto check = [&](const char* when) {
        SCOPED_TRACE(when);
        const std::vector<std::string> names = canvasChildren(w);
        ASSERT_GE(names.size(), onTop.size());
        EXPECT_EQ(std::vector<std::string>(names.end() - long(onTop.size()), names.end()), onTop)
            << "drawn last, in this order";
        for (const char* added : {"DialoguePanel", "CrystalCounter", "LevelCaption", "Achievement"})
            EXPECT_NE(std::find(names.begin(), names.end() - long(onTop.size()), added),
                      names.end() - long(onTop.size()))
                << added << " is drawn under them";
    };
    check("at the start");
    w.find("/LevelManager")->getComponent<game::LevelManager>()->Dead();
    w.step(150);
    ASSERT_TRUE(w.find("/Canvas/DeadStats")->activeInHierarchy());
    check("on the death screen");
}

} // namespace
