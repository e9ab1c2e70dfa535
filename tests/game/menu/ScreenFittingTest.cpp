// Fitting the picture to the screen: the camera's fixed ratio with bars, the whole shaft and the HUD
// inside the picture at every screen shape, the framed or full-screen layout from the spare height,
// and the run clock shown in both of its places.
#include "engine/platform/Platform.h"
#include "engine/render/Camera.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/menu/CameraResolutin.h"
#include "game/menu/FindForceCamera.h"
#include "game/menu/ResolutionManager.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using game::CameraResolutin;
using game::FindForceCamera;

// Checks where the picture lands on screens of many shapes, from the bare ratio arithmetic up to
// loaded scenes. The fitting tests set a screen size, step the world and read the camera's
// rectangle. The layout tests build a scene with a chosen spare height, let game time run past a
// short delay and read the static FullScreen flag; the clock test sets that flag by hand instead.
// The flag outlives a test world, so its value carries over from one case to the next until
// something writes it.
TEST(CameraResolutin, BarsGoWhereTheScreenIsLongerThanThePicture)
{
    // Rectangles are fractions of the screen. The side that shrinks is the smaller ratio over the
    // larger, and the rest is split evenly: 960 × 720 is 1.333, which over 1.778 gives a height of
    // 0.75 and bars of 0.125; 1280 × 720 with a 5:7 picture gives 0.714 / 1.778 = 0.4018 and x =
    // 0.2991.
    struct Case {
        const char* what;
        float w, h, target;
        eng::Rect expected;
    } cases[] = {
        {"16:9 screen, 5:7 picture: pillar-boxed to 0.40", 1280, 720, 5.0f / 7, {0.2991f, 0, 0.4018f, 1}},
        {"4:3 screen, 16:9 picture: bars above and below", 960, 720, 16.0f / 9, {0, 0.125f, 1, 0.75f}},
        {"21:9 screen, 16:9 picture: bars left and right", 2560, 1080, 16.0f / 9, {0.125f, 0, 0.75f, 1}},
        {"portrait phone, 16:9 picture", 1080, 1920, 16.0f / 9, {0, 0.3418f, 1, 0.3164f}},
        {"the picture's own ratio: no bars", 1920, 1080, 16.0f / 9, {0, 0, 1, 1}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const eng::Rect r = CameraResolutin::fit(c.w, c.h, c.target);
        EXPECT_NEAR(r.x, c.expected.x, 1e-3f);
        EXPECT_NEAR(r.y, c.expected.y, 1e-3f);
        EXPECT_NEAR(r.w, c.expected.w, 1e-3f);
        EXPECT_NEAR(r.h, c.expected.h, 1e-3f);
    }
}

// The world's camera on one room of the shaft (24.2 × 14.3, border walls in its outer 1.1 units),
// the hero beside a border wall, and a HUD button in the picture's top right corner.
const char* kShaft = R"({"version":1,"objects":[
  {"name":"Main Camera","tag":"MainCamera","position":[0,0,-10],"components":[
    {"type":"Camera","orthographicSize":7.15},
    {"type":"BoxCollider","isTrigger":true,"size":[23.47,14.3]},
    {"type":"CameraFollow"},
    {"type":"CameraResolutin","cameraWidth":16,"cameraHeight":9}]},
  {"name":"Boundary","components":[{"type":"BoxCollider","isTrigger":true,"size":[24.2,14.3]}]},
  {"name":"Player","tag":"Player","position":[10.7,-5]},
  {"name":"Canvas","components":[{"type":"Canvas","referenceResolution":[1280,720],"matchWidthOrHeight":0.5,
                                  "camera":"/Main Camera:Camera"}],
   "children":[{"name":"PauseButton","components":[{"type":"UiRect","anchorMin":[1,1],"anchorMax":[1,1],
     "pivot":[1,1],"anchoredPosition":[-8,-8],"sizeDelta":[64,64]},{"type":"Image"}]}]}]})";

TEST(ScreenFitting, EveryScreenShapeShowsTheWholeShaftAndTheHudInsideThePicture)
{
    struct Case {
        int w, h;
    } cases[] = {{960, 720},   {1024, 768},  {1280, 720},  {1280, 800},  {1450, 1000}, {1920, 1200},
                 {2400, 1080}, {2560, 1080}, {3440, 1440}, {1080, 1920}, {720, 1280}};
    for (const Case& c : cases) {
        // The hero stands by each border wall in turn: if the camera leans towards him, the wall
        // on the far side is the one that could drop out of the picture.
        for (float heroX : {-10.7f, 10.7f}) {
            SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h) + " hero at " +
                         std::to_string(heroX));
            test::TestWorld w;
            w.engine().platform().setScreenSize(c.w, c.h);
            w.load(kShaft);
            w.find("/Player")->setPosition(eng::Vec3(heroX, -5, 0));
            w.step(2);
            const eng::Camera* cam = w.find("/Main Camera")->getComponent<eng::Camera>();
            const eng::CameraView view = cam->view();
            const eng::Rect vp = view.viewport;
            EXPECT_GE(vp.x, -0.5f);
            EXPECT_GE(vp.y, -0.5f);
            EXPECT_LE(vp.right(), c.w + 0.5f);
            EXPECT_LE(vp.top(), c.h + 0.5f);
            EXPECT_NEAR(vp.w / vp.h, 16.0f / 9, 0.01f) << "the picture keeps its ratio";
            // Half the height is 7.15, so at 16:9 half the width is 12.71, while the walls end at
            // 24.2 / 2 = 12.1. The camera can stand at most 0.61 off centre before a wall's outer
            // edge leaves the picture.
            const eng::Vec2 lo = view.screenToWorld(vp.min()), hi = view.screenToWorld(vp.max());
            EXPECT_LE(lo.x, -12.1f) << "the left border wall is on screen";
            EXPECT_GE(hi.x, 12.1f) << "the right border wall is on screen";

            auto* ui = w.scene().system<eng::UiSystem>();
            ui->layout();
            eng::Rect button;
            ASSERT_TRUE(ui->screenRectOf(w.find("/Canvas/PauseButton"), button));
            // Measured against the picture, not the screen: on 960 × 720 the picture is 540 high
            // with 90 pixels of bar above it, so the button's top may not pass 630.
            EXPECT_GE(button.x, vp.x);
            EXPECT_LE(button.right(), vp.right() + 0.5f);
            EXPECT_LE(button.top(), vp.top() + 0.5f);
            EXPECT_GE(button.y, vp.y);
        }
    }
}

TEST(ScreenFitting, TheFitFollowsTheScreenWhenItChanges)
{
    test::TestWorld w;
    w.load(kShaft);
    w.step(1);
    const eng::Camera* cam = w.find("/Main Camera")->getComponent<eng::Camera>();
    EXPECT_NEAR(cam->rect().h, 1.0f, 1e-4f) << "1280 × 720 is the picture's own ratio";
    w.engine().platform().setScreenSize(1024, 768); // the window goes to a 4:3 full screen
    // Nothing is reloaded: the same camera has to take up the new size within one step, 1.333 /
    // 1.778 = 0.75.
    w.step(1);
    EXPECT_NEAR(cam->rect().h, 0.75f, 1e-4f);
    EXPECT_NEAR(cam->rect().y, 0.125f, 1e-4f);
}

// The main canvas covers a camera of `mainHeight` pixels, the buttons' canvas one of `buttonHeight`
// (0: no buttons' canvas) on a 1280 × 720 screen.
std::string layoutScene(int mainHeight, int buttonHeight)
{
    // Each piece ends in a comma, so pieces can be chained freely in front of the closing block,
    // which ends the list itself.
    auto camera = [](const char* name, int h) {
        return std::string(R"({"name":")") + name +
               R"(","components":[{"type":"Camera","pixelRect":{"x":0,"y":0,"w":1280,"h":)" +
               std::to_string(h) + "}}]},";
    };
    auto canvas = [](const char* name, const char* cam) {
        return std::string(R"({"name":")") + name + R"(","components":[{"type":"Canvas","camera":"/)" + cam +
               R"(:Camera"}]},)";
    };
    std::string s = R"({"version":1,"objects":[)" + camera("MainCam", mainHeight) + canvas("Main", "MainCam");
    // With 0 the camera, the canvas and the layout's buttonCanvas field are all left out, so no
    // reference points at a missing object.
    if (buttonHeight > 0)
        s += camera("ButtonCam", buttonHeight) + canvas("Buttons", "ButtonCam");
    s += R"({"name":"Strip","tag":"ForceCamera","components":[{"type":"Camera","depth":-1}]},
      {"name":"Border","components":[{"type":"Canvas","sortOrder":-5}]},
      {"name":"Info","active":false},
      {"name":"Layout","components":[{"type":"FindForceCamera","mainCanvas":"/Main:Canvas",)";
    if (buttonHeight > 0)
        s += R"("buttonCanvas":"/Buttons:Canvas",)";
    s += R"("BorderCanvas":"/Border:Canvas","InfoPanel":"/Info"}]}]})";
    return s;
}

TEST(FindForceCamera, FortyPixelsOfSpareHeightKeepTheFrameThirtyNineDoNot)
{
    // The pairs sit on both sides of the limit: 720 - 600 - 80 leaves 40 and keeps the frame, 81
    // leaves 39 and goes full screen; 680 and 681 do the same without a buttons' canvas.
    struct Case {
        int main, buttons;
        bool fullScreen;
    } cases[] = {{600, 80, false}, {600, 81, true}, {680, 0, false},
                 {681, 0, true},   {720, 0, true},  {540, 0, false}};
    for (const Case& c : cases) {
        const int spare = 720 - c.main - c.buttons;
        SCOPED_TRACE("spare height " + std::to_string(spare));
        test::TestWorld w;
        // Starting from the opposite value means the final check passes only if this case's own
        // layout wrote the flag.
        FindForceCamera::FullScreen = !c.fullScreen; // the value of an earlier load
        w.load(layoutScene(c.main, c.buttons));
        w.step(10); // 0.2 s: not decided yet
        EXPECT_EQ(FindForceCamera::FullScreen, !c.fullScreen) << "kept until 0.3 s have passed";
        // Sixteen steps of 0.02 s make 0.32 s, just past the delay.
        w.step(6);
        EXPECT_EQ(FindForceCamera::FullScreen, c.fullScreen);
        EXPECT_EQ(w.find("/Info")->activeSelf(), c.fullScreen);
        EXPECT_EQ(w.find("/Border")->activeSelf(), !c.fullScreen);
        // The strip begins where the other cameras end, in both layouts: 600 + 80 puts it at y 680
        // with a height of 40, and a full 720 leaves it at y 720 with no height.
        const eng::Rect strip = w.find("/Strip")->getComponent<eng::Camera>()->pixelRect();
        EXPECT_EQ(strip, (eng::Rect{0, float(720 - spare), 1280, float(spare)}))
            << "the spare strip at the top";
    }
}

TEST(FindForceCamera, APauseDelaysTheDecision)
{
    test::TestWorld w;
    w.load(layoutScene(720, 0));
    w.scene().time().setTimeScale(0);
    // Fifty steps would be a whole second at normal speed, so a delay counted in unscaled time
    // would have run out here.
    w.step(50);
    EXPECT_FALSE(FindForceCamera::FullScreen);
    w.scene().time().setTimeScale(1);
    w.step(16);
    EXPECT_TRUE(FindForceCamera::FullScreen);
}

// The clock goes to the layout's own field first and keeps the other one current too: the pause
// panel's clock and the HUD's never disagree.
TEST(FindForceCamera, ThePausePanelsClockMatchesTheHudsInEitherLayout)
{
    for (bool fullScreen : {false, true}) {
        SCOPED_TRACE(fullScreen ? "full screen" : "framed");
        test::TestWorld w;
        w.load(R"({"version":1,"objects":[
          {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
            {"name":"Clock","components":[{"type":"UiRect"},{"type":"Text","text":"00:00"}]},
            {"name":"ClockPause","components":[{"type":"UiRect"},{"type":"Text","text":"00:00"}]}]},
          {"name":"LevelManager","components":[{"type":"SavePoint","Timer":30},
            {"type":"TimerCountdown","timerText":"/Canvas/Clock:Text","timerTextPause":"/Canvas/ClockPause:Text"}]}]})");
        FindForceCamera::FullScreen = fullScreen;
        w.step(260); // 5.2 s
        const std::string hud = w.find("/Canvas/Clock")->getComponent<eng::Text>()->text;
        EXPECT_EQ(hud, "0:05");
        EXPECT_EQ(w.find("/Canvas/ClockPause")->getComponent<eng::Text>()->text, hud);
    }
}

// The menu and the world note the screen's size as they start, and ask the platform for nothing: the
// window keeps the size the player's settings gave it.
TEST(ResolutionManager, TheMenuAndTheWorldNoteTheScreenSizeAndLeaveIt)
{
    for (const char* scene : {"menu", "world"}) {
        SCOPED_TRACE(scene);
        test::TestWorld w;
        w.engine().platform().setScreenSize(1000, 700);
        std::string error;
        ASSERT_TRUE(w.engine().scenes().loadNow(scene, error)) << error;
        ASSERT_NE(w.find("/ResolutionManager"), nullptr);
        w.step(2);
        EXPECT_EQ(game::ResolutionManager::ScreenWidth, 1000);
        EXPECT_EQ(game::ResolutionManager::ScreenHeight, 700);
        EXPECT_EQ(w.engine().platform().screenWidth(), 1000);
        EXPECT_EQ(w.engine().platform().screenHeight(), 700);
    }
}

} // namespace
