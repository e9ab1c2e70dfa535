// Camera viewport maths: fraction and pixel rectangles, pixel-perfect letterboxing, screen/world
// conversion, and the Camera component's data.
#include "engine/render/CameraView.h"
#include "RecordingDevice.h"
#include "engine/render/Camera.h"
#include "engine/render/RenderSystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

TEST(CameraView, FractionRectanglesBecomeWholePixels)
{
    struct Case {
        Rect fractions;
        int w, h;
        Rect pixels;
    } cases[] = {
        {{0, 0, 1, 1}, 1280, 720, {0, 0, 1280, 720}},
        {{0.5f, 0.5f, 0.5f, 0.5f}, 1280, 720, {640, 360, 640, 360}},
        {{0.25f, 0, 0.5f, 1}, 1001, 500, {250, 0, 501, 500}}, // edges round: 250.25 -> 250, 750.75 -> 751
        {{-0.5f, 0.9f, 1, 0.5f}, 100, 100, {0, 90, 50, 10}},  // clamped to the screen
        {{0.2f, 0.2f, 0, 0.5f}, 100, 100, {20, 20, 0, 50}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(viewportFromFractions(c.fractions, c.w, c.h), c.pixels)
            << c.fractions.x << "," << c.fractions.y << " " << c.fractions.w << "x" << c.fractions.h;
}

TEST(CameraView, PixelRectanglesAreClippedToTheScreen)
{
    EXPECT_EQ(viewportFromPixels({0, 640, 720, 80}, 720, 720), (Rect{0, 640, 720, 80}));
    EXPECT_EQ(viewportFromPixels({-10, 700, 100, 100}, 720, 720), (Rect{0, 700, 90, 20}));
    EXPECT_EQ(viewportFromPixels({800, 0, 100, 100}, 720, 720), (Rect{720, 0, 0, 100}));
}

TEST(CameraView, PixelPerfectUsesWholeScalesWithBarsAboveAndBelow)
{
    struct Case {
        Rect viewport;
        float artHigh;
        int scale;
        Rect drawn;
    } cases[] = {
        {{0, 0, 1280, 720}, 180, 4, {0, 0, 1280, 720}},  // exact: no bars
        {{0, 0, 1280, 700}, 180, 3, {0, 80, 1280, 540}}, // 160 px of bars, half above and half below
        {{0, 0, 1280, 721}, 180, 4, {0, 0, 1280, 720}},  // an odd pixel goes above
        {{10, 20, 300, 200}, 160, 1, {10, 40, 300, 160}},
        {{0, 0, 640, 100}, 160, 0, {0, 0, 640, 100}}, // too low for one pixel each: shrink to fit
        {{0, 0, 1280, 720}, 228.8f, 3, {0, 17, 1280, 686}},
    };
    for (const Case& c : cases) {
        int k = -1;
        EXPECT_EQ(pixelPerfectArea(c.viewport, c.artHigh, &k), c.drawn) << c.viewport.h << " / " << c.artHigh;
        EXPECT_EQ(k, c.scale) << c.viewport.h << " / " << c.artHigh;
    }
}

TEST(CameraView, ScreenAndWorldConvertBothWays)
{
    CameraView v = CameraView::make(Rect{100, 50, 400, 200}, Vec2(10, -3), 5, false, 16);
    EXPECT_FLOAT_EQ(v.aspect(), 2.0f);
    EXPECT_FLOAT_EQ(v.pixelsPerUnit(), 20.0f);
    EXPECT_EQ(v.worldToScreen(Vec2(10, -3)), Vec2(300, 150)); // centre of the viewport
    EXPECT_EQ(v.worldToScreen(Vec2(0, -8)), Vec2(100, 50));   // bottom-left corner of the view
    EXPECT_EQ(v.worldToScreen(Vec2(20, 2)), Vec2(500, 250));  // top-right
    EXPECT_EQ(v.worldBounds(), (Rect{0, -8, 20, 10}));
    for (Vec2 p : {Vec2(0, 0), Vec2(123.5f, 7.25f), Vec2(-3, 99)}) {
        Vec2 back = v.screenToWorld(v.worldToScreen(p));
        EXPECT_NEAR(back.x, p.x, 1e-4f);
        EXPECT_NEAR(back.y, p.y, 1e-4f);
    }
    // The matrix agrees with the conversion: the view's corners map to clip space corners.
    glm::vec4 c = v.viewProjection() * glm::vec4(20, 2, 0, 1);
    EXPECT_NEAR(c.x, 1, 1e-5f);
    EXPECT_NEAR(c.y, 1, 1e-5f);
}

TEST(Camera, ReadsItsDataAndAnswersForTheScreen)
{
    test::TestWorld w;
    w.engine().platform().setScreenSize(1280, 720);
    ASSERT_TRUE(w.load(R"({ "version": 1, "objects": [
        { "name": "Main", "position": [3, 4, -10], "components": [ { "type": "Camera", "orthographicSize": 7.15,
          "rect": { "x": 0.25, "y": 0, "w": 0.5, "h": 1 }, "depth": -1, "clearFlags": "none" } ] },
        { "name": "Strip", "components": [ { "type": "Camera", "pixelRect": { "x": 0, "y": 640, "w": 720, "h": 80 } } ] }
    ] })"));
    Camera* main = w.find("/Main")->getComponent<Camera>();
    Camera* strip = w.find("/Strip")->getComponent<Camera>();
    EXPECT_FLOAT_EQ(main->orthographicSize, 7.15f);
    EXPECT_EQ(main->clearFlags, ClearFlags::None);
    EXPECT_FALSE(main->usesPixelRect());
    EXPECT_EQ(main->pixelRect(), (Rect{320, 0, 640, 720}));
    EXPECT_FLOAT_EQ(main->aspect(), 640.0f / 720.0f);
    EXPECT_EQ(main->worldToScreen(Vec2(3, 4)), Vec2(640, 360));

    EXPECT_TRUE(strip->usesPixelRect());
    EXPECT_EQ(strip->pixelRect(), (Rect{0, 640, 720, 80}));
    EXPECT_FLOAT_EQ(strip->rect().y, 640.0f / 720.0f);
    EXPECT_FLOAT_EQ(strip->aspect(), 9.0f);

    // The screen changes: fraction viewports follow, pixel viewports stay.
    w.engine().platform().setScreenSize(1000, 1400);
    EXPECT_EQ(main->pixelRect(), (Rect{250, 0, 500, 1400}));
    EXPECT_EQ(strip->pixelRect(), (Rect{0, 640, 720, 80}));

    // Reflection gives the aspect to watchers and bindings.
    const FieldInfo* f = main->typeInfo().field("aspect");
    ASSERT_NE(f, nullptr);
    EXPECT_FLOAT_EQ(f->get(main).get<float>(), 500.0f / 1400.0f);
}

TEST(Camera, FixedRatioFitGivesTheExpectedAspect)
{
    // A 5:7 picture on a 16:9 screen: r = (16/9) / (5/7) = 2.49, width 1/r, centred.
    test::TestWorld w;
    w.engine().platform().setScreenSize(1920, 1080);
    ASSERT_TRUE(w.load(
        R"({ "version": 1, "objects": [ { "name": "C", "components": [ { "type": "Camera" } ] } ] })"));
    Camera* cam = w.find("/C")->getComponent<Camera>();
    float r = (1920.0f / 1080.0f) / (5.0f / 7.0f);
    cam->setRect(Rect{(1 - 1 / r) / 2, 0, 1 / r, 1});
    EXPECT_NEAR(cam->rect().w, 0.40f, 0.005f);
    EXPECT_NEAR(cam->aspect(), 5.0f / 7.0f, 0.002f);
}

TEST(Camera, CamerasDrawInDepthOrderAndClearTheirViewports)
{
    test::TestWorld w;
    ASSERT_TRUE(w.load(R"({ "version": 1, "objects": [
        { "name": "Top", "components": [ { "type": "Camera", "depth": 2, "clearColor": [0, 1, 0, 1],
          "pixelRect": { "x": 0, "y": 0, "w": 100, "h": 50 } } ] },
        { "name": "Main", "components": [ { "type": "Camera", "depth": 0, "clearColor": [0, 0, 1, 1], "pixelPerfect": true } ] },
        { "name": "Off", "components": [ { "type": "Camera", "depth": 1, "clearFlags": "none" } ] }
    ] })"));
    test::RecordingDevice device;
    ASSERT_NE(w.scene().system<RenderSystem>(), nullptr);
    RenderSystem& rs = *w.scene().system<RenderSystem>();
    rs.render(&device, 1280, 700, 0);
    EXPECT_EQ(rs.lastStats().cameras, 3);
    // Main's bars black (the whole screen, so no separate screen-wide clear) then its picture blue;
    // Off clears nothing; Top green.
    ASSERT_EQ(device.clears.size(), 3u);
    EXPECT_EQ(device.clears[0].area, (Rect{0, 0, 1280, 700}));
    EXPECT_EQ(device.clears[0].color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(device.clears[1].area, (Rect{0, 30, 1280, 640})); // 160 art pixels × 4, 60 px of bars
    EXPECT_EQ(device.clears[1].color, (Color{0, 0, 1, 1}));
    EXPECT_EQ(device.clears[2].area, (Rect{0, 0, 100, 50}));
    EXPECT_EQ(device.clears[2].color, (Color{0, 1, 0, 1}));
    EXPECT_EQ(rs.mainCamera(), w.find("/Main")->getComponent<Camera>());

    // Without a camera that clears the whole screen, the screen is cleared black first.
    w.find("/Main")->setActive(false);
    device.clears.clear();
    rs.render(&device, 1280, 700, 0);
    ASSERT_EQ(device.clears.size(), 2u);
    EXPECT_EQ(device.clears[0].area, (Rect{0, 0, 1280, 700}));
    EXPECT_EQ(device.clears[0].color, (Color{0, 0, 0, 1}));
    EXPECT_EQ(device.clears[1].area, (Rect{0, 0, 100, 50}));
}

} // namespace
