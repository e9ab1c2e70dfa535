// Pointer presses on buttons, toggles and sliders: several pointers at once, sliding off, controls
// that cannot be pressed, and scripted presses by path.
#include "UiTestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

namespace {

using uitest::down;
using uitest::move;
using uitest::up;

// Stands in for the hero's touch-button handlers and other bound methods.
class PadProbe : public eng::Component {
    EMBER_COMPONENT(PadProbe)
public:
    bool leftPressed = false;
    bool jumpDown = false;
    int jumpUps = 0;
    int clicks = 0;
    std::vector<bool> soundValues;
    std::vector<float> healthValues;
    void LeftButton_Down() { leftPressed = true; }
    void LeftButton_Up() { leftPressed = false; }
    void JumpButton_Down() { jumpDown = true; }
    void JumpButton_Up()
    {
        jumpDown = false;
        ++jumpUps;
    }
    void Clicked() { ++clicks; }
    void TurnOffSound(bool value) { soundValues.push_back(value); }
    void SetHealth(float value) { healthValues.push_back(value); }
    static void describe(eng::TypeBuilder<PadProbe>& t)
    {
        t.method("LeftButton_Down", &PadProbe::LeftButton_Down)
            .method("LeftButton_Up", &PadProbe::LeftButton_Up);
        t.method("JumpButton_Down", &PadProbe::JumpButton_Down)
            .method("JumpButton_Up", &PadProbe::JumpButton_Up);
        t.method("Clicked", &PadProbe::Clicked).method("TurnOffSound", &PadProbe::TurnOffSound);
        t.method("SetHealth", &PadProbe::SetHealth);
    }
};

void reg(eng::TypeRegistry& t)
{
    t.add<PadProbe>();
}

// 1280 × 720: Left at (0..200, 0..200), Jump at (1080..1280, 0..200), Sound toggle and a health
// slider (x 440..840 at y 600..640) at the top, and a disabled button in the middle.
const char* kPad = R"({ "version": 1, "objects": [
  { "name": "Player", "components": [ { "type": "PadProbe" } ] },
  { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
    { "name": "Left", "components": [
        { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0], "pivot": [0, 0], "sizeDelta": [200, 200] },
        { "type": "Image" },
        { "type": "Button",
          "onPress": [ { "target": "/Player", "method": "LeftButton_Down" } ],
          "onRelease": [ { "target": "/Player", "method": "LeftButton_Up" } ],
          "onClick": [ { "target": "/Player", "component": "PadProbe", "method": "Clicked" } ] } ] },
    { "name": "Jump", "components": [
        { "type": "UiRect", "anchorMin": [1, 0], "anchorMax": [1, 0], "pivot": [1, 0], "sizeDelta": [200, 200] },
        { "type": "Image" },
        { "type": "Button",
          "onPress": [ { "target": "/Player", "method": "JumpButton_Down" } ],
          "onRelease": [ { "target": "/Player", "method": "JumpButton_Up" } ] } ] },
    { "name": "Sound", "components": [
        { "type": "UiRect", "anchorMin": [0, 1], "anchorMax": [0, 1], "pivot": [0, 1], "sizeDelta": [100, 100] },
        { "type": "Image" },
        { "type": "Toggle", "isOn": true, "graphic": "/Canvas/Sound/Mark",
          "onValueChanged": [ { "target": "/Player", "method": "TurnOffSound" } ] } ],
      "children": [ { "name": "Mark", "components": [ { "type": "UiRect" }, { "type": "Image" } ] } ] },
    { "name": "Health", "components": [
        { "type": "UiRect", "anchorMin": [0.5, 1], "anchorMax": [0.5, 1], "pivot": [0.5, 1],
          "anchoredPosition": [0, -80], "sizeDelta": [400, 40] },
        { "type": "Slider", "maxValue": 10, "value": 4, "wholeNumbers": true,
          "onValueChanged": [ { "target": "/Player", "method": "SetHealth" } ] } ],
      "children": [ { "name": "Fill", "components": [ { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
                                                       "sizeDelta": [0, 0] }, { "type": "Image" } ] } ] },
    { "name": "Locked", "components": [ { "type": "UiRect" }, { "type": "Image" },
        { "type": "Button", "interactable": false,
          "onClick": [ { "target": "/Player", "method": "Clicked" } ] } ] }
  ] } ] })";

class UiPointer : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::setScreen(w, 1280, 720);
        ASSERT_TRUE(w.load(kPad));
        w.step(1);
        probe = w.find("/Player")->getComponent<PadProbe>();
    }
    test::TestWorld w{reg};
    PadProbe* probe = nullptr;
};

TEST_F(UiPointer, TwoFingersHoldLeftAndJumpIndependently)
{
    const eng::Vec2 left(100, 100), jump(1180, 100);
    down(w, 1, left);
    EXPECT_TRUE(probe->leftPressed);
    down(w, 2, jump);
    EXPECT_TRUE(probe->jumpDown);
    EXPECT_TRUE(w.find("/Canvas/Left")->getComponent<eng::Button>()->isPressed());
    // The jump finger lifts: the jump is released, the left finger still walks.
    up(w, 2, jump);
    EXPECT_FALSE(probe->jumpDown);
    EXPECT_EQ(probe->jumpUps, 1);
    EXPECT_TRUE(probe->leftPressed);
    move(w, 1, left + eng::Vec2(50, 20)); // moving within the button keeps it held
    EXPECT_TRUE(probe->leftPressed);
    up(w, 1, left);
    EXPECT_FALSE(probe->leftPressed);
    EXPECT_EQ(probe->clicks, 1);
    EXPECT_EQ(uitest::ui(w).holdCount(), 0);
}

TEST_F(UiPointer, SlidingOffReleasesWithoutClick)
{
    down(w, 0, {100, 100});
    move(w, 0, {300, 100});
    EXPECT_FALSE(probe->leftPressed);
    EXPECT_FALSE(w.find("/Canvas/Left")->getComponent<eng::Button>()->isPressed());
    // Coming back does not press again; lifting there does nothing more.
    move(w, 0, {100, 100});
    up(w, 0, {100, 100});
    EXPECT_FALSE(probe->leftPressed);
    EXPECT_EQ(probe->clicks, 0);
}

TEST_F(UiPointer, NonInteractableAndHiddenControlsIgnorePresses)
{
    down(w, 0, {640, 360});
    up(w, 0, {640, 360});
    EXPECT_EQ(probe->clicks, 0);
    // A button made non-interactable while held lets go by the end of the frame.
    down(w, 1, {100, 100});
    w.find("/Canvas/Left")->getComponent<eng::Button>()->setInteractable(false);
    EXPECT_TRUE(probe->leftPressed);
    w.step(1);
    EXPECT_FALSE(probe->leftPressed);
    up(w, 1, {100, 100});
    EXPECT_EQ(probe->clicks, 0);
    // A deactivated jump button: a held press is released, a new one reaches nothing.
    down(w, 2, {1180, 100});
    w.find("/Canvas/Jump")->setActive(false);
    w.step(1);
    EXPECT_FALSE(probe->jumpDown);
    EXPECT_EQ(probe->jumpUps, 1);
    down(w, 3, {1180, 100});
    EXPECT_FALSE(probe->jumpDown);
}

TEST_F(UiPointer, ToggleReportsEachNewValue)
{
    auto* toggle = w.find("/Canvas/Sound")->getComponent<eng::Toggle>();
    auto* mark = w.find("/Canvas/Sound/Mark")->getComponent<eng::Graphic>();
    EXPECT_TRUE(toggle->isOn());
    EXPECT_TRUE(probe->soundValues.empty()); // values from the scene file do not notify
    EXPECT_EQ(mark->drawColor().a, 1.0f);
    const eng::Vec2 at(50, 670);
    down(w, 0, at);
    up(w, 0, at);
    down(w, 0, at);
    up(w, 0, at);
    EXPECT_EQ(probe->soundValues, (std::vector<bool>{false, true}));
    toggle->setIsOn(false); // code changes notify too, repeats do not
    toggle->setIsOn(false);
    EXPECT_EQ(probe->soundValues, (std::vector<bool>{false, true, false}));
    EXPECT_EQ(mark->drawColor().a, 0.0f);
    // Sliding off a toggle does not flip it.
    down(w, 0, at);
    move(w, 0, {500, 300});
    up(w, 0, {500, 300});
    EXPECT_FALSE(toggle->isOn());
}

TEST_F(UiPointer, SliderClampsAndFollowsTheDrag)
{
    auto* slider = w.find("/Canvas/Health")->getComponent<eng::Slider>();
    auto* fill = w.find("/Canvas/Health/Fill")->getComponent<eng::UiRect>();
    EXPECT_EQ(slider->value(), 4);
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 0.4f);
    struct Case {
        float set, expected;
    };
    for (Case c : {Case{12, 10}, Case{-3, 0}, Case{6.4f, 6}, Case{6.6f, 7}}) {
        slider->setValue(c.set);
        EXPECT_EQ(slider->value(), c.expected) << c.set;
    }
    slider->setMaxValue(5); // a smaller range clamps the value
    EXPECT_EQ(slider->value(), 5);
    EXPECT_EQ(probe->healthValues, (std::vector<float>{10, 0, 6, 7, 5}));
    EXPECT_FLOAT_EQ(fill->anchorMax.x, 1.0f);

    // Track x 440..840: pressing at a quarter and dragging past the end; the slider keeps the drag.
    slider->setMaxValue(10);
    down(w, 0, {540, 620});
    EXPECT_EQ(slider->value(), 3); // 2.5 rounds to the nearest whole number, half away from zero
    move(w, 0, {1000, 300});
    EXPECT_EQ(slider->value(), 10);
    up(w, 0, {1000, 300});
    // A read-only display ignores pointers.
    slider->setInteractable(false);
    down(w, 0, {440, 620});
    EXPECT_EQ(slider->value(), 10);
}

TEST_F(UiPointer, ScriptsPressControlsByPath)
{
    std::string error;
    ASSERT_TRUE(uitest::ui(w).pressPath("/Canvas/Left", error)) << error;
    ASSERT_TRUE(uitest::ui(w).pressPath("/Canvas/Jump", error)) << error;
    EXPECT_TRUE(probe->leftPressed);
    EXPECT_TRUE(probe->jumpDown);
    ASSERT_TRUE(uitest::ui(w).unpressPath("/Canvas/Jump", error)) << error;
    EXPECT_FALSE(probe->jumpDown);
    EXPECT_TRUE(probe->leftPressed);
    ASSERT_TRUE(uitest::ui(w).unpressPath("/Canvas/Left", error)) << error;
    EXPECT_EQ(probe->clicks, 1);

    struct Bad {
        const char* path;
        bool down;
        const char* message;
    };
    for (Bad b : {Bad{"/Canvas/Nope", true, "no object at \"/Canvas/Nope\""},
                  Bad{"/Player", true, "/Player has no button, toggle or slider"},
                  Bad{"/Canvas/Locked", true, "/Canvas/Locked is not interactable"},
                  Bad{"/Canvas/Left", false, "/Canvas/Left is not pressed"}}) {
        error.clear();
        EXPECT_FALSE(uitest::ui(w).pressControl(b.path, b.down, error));
        EXPECT_EQ(error, b.message);
    }
}

} // namespace
