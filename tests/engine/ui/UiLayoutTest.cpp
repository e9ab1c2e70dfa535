// Canvas scaling and rectangle layout: anchors, pivots, offsets, nesting and scale at several screen sizes.
#include "UiTestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiRect.h"

#include <gtest/gtest.h>

namespace {

// A 1280 × 720 reference canvas with one element of each kind of anchoring.
const char* kScene = R"({ "version": 1, "objects": [
  { "name": "Canvas", "components": [ { "type": "Canvas", "referenceResolution": [1280, 720], "matchWidthOrHeight": 1 } ],
    "children": [
      { "name": "BottomLeft", "components": [ { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0],
          "pivot": [0, 0], "anchoredPosition": [10, 20], "sizeDelta": [100, 50] } ] },
      { "name": "TopRight", "components": [ { "type": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1],
          "pivot": [1, 1], "anchoredPosition": [-10, -10], "sizeDelta": [100, 100] } ] },
      { "name": "Panel", "components": [ { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1],
          "sizeDelta": [-40, -40] } ],
        "children": [
          { "name": "Centre", "components": [ { "type": "UiRect", "sizeDelta": [200, 100] } ] },
          { "name": "TopBar", "components": [ { "type": "UiRect", "anchorMin": [0, 1], "anchorMax": [1, 1],
              "pivot": [0.5, 1], "sizeDelta": [0, 60] } ] },
          { "name": "Group", "children": [
            { "name": "Inner", "components": [ { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0.5, 0.5],
                "sizeDelta": [0, 0] } ] } ] } ] },
      { "name": "Grown", "scale": [2, 2], "components": [ { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [0, 0],
          "pivot": [0, 0], "anchoredPosition": [100, 100], "sizeDelta": [50, 50] } ],
        "children": [
          { "name": "Child", "components": [ { "type": "UiRect", "anchorMin": [1, 1], "anchorMax": [1, 1],
              "pivot": [0, 0], "sizeDelta": [10, 10] } ] } ] }
    ] } ] })";

// One row is one element on one screen size, and the same element returns at several sizes to show
// what scales and what stays at an edge.
struct Case {
    int screenW, screenH;
    const char* path;
    eng::Rect expected; // screen pixels, origin bottom left
};

// TopRight at 720 × 1440 shows the arithmetic. The scale is 1440 / 720 = 2, so 100 units become
// 200 pixels and the offset of -10 becomes -20. The right edge is at 720 - 20 = 700 and x is 700 -
// 200 = 500. The top is at 1420 and y is 1220. With stretched anchors sizeDelta is added to the
// parent's size: Panel is 1280 - 40 = 1240 wide, which leaves 20 on each side.
TEST(UiLayout, AnchorsPivotsAndOffsetsFollowTheScreen)
{
    // The canvas matches height: 720 pixels high is scale 1, 1440 is scale 2, 360 is 0.5.
    const Case cases[] = {
        {1280, 720, "/Canvas/BottomLeft", {10, 20, 100, 50}},
        {2560, 1440, "/Canvas/BottomLeft", {20, 40, 200, 100}},
        {640, 360, "/Canvas/BottomLeft", {5, 10, 50, 25}},
        {1280, 720, "/Canvas/TopRight", {1170, 610, 100, 100}},
        {1600, 720, "/Canvas/TopRight", {1490, 610, 100, 100}}, // wider screen: stays at the right edge
        {720, 1440, "/Canvas/TopRight", {500, 1220, 200, 200}}, // portrait: scale 2, canvas 360 units wide
        {1280, 720, "/Canvas/Panel", {20, 20, 1240, 680}},
        {1600, 720, "/Canvas/Panel", {20, 20, 1560, 680}},
        {1280, 720, "/Canvas/Panel/Centre", {540, 310, 200, 100}},
        {2560, 1440, "/Canvas/Panel/Centre", {1080, 620, 400, 200}},
        {1280, 720, "/Canvas/Panel/TopBar", {20, 640, 1240, 60}},
        {1280,
         720,
         "/Canvas/Panel/Group/Inner",
         {20, 20, 620, 340}},                                   // a plain object passes its parent's rect on
        {1280, 720, "/Canvas/Grown", {100, 100, 100, 100}},     // scaled about its pivot (bottom left)
        {1280, 720, "/Canvas/Grown/Child", {200, 200, 20, 20}}, // children scale with it
    };
    for (const Case& c : cases) {
        // A new world for each row, so no layout carries over from another screen size.
        test::TestWorld w;
        uitest::setScreen(w, c.screenW, c.screenH);
        ASSERT_TRUE(w.load(kScene));
        w.step(1);
        const eng::Rect& r = w.find(c.path)->getComponent<eng::UiRect>()->screenRect();
        // The comparisons sit inside expectRect, so without this trace a failure would not tell
        // which row it came from.
        SCOPED_TRACE(std::string(c.path) + " at " + std::to_string(c.screenW) + "x" +
                     std::to_string(c.screenH));
        uitest::expectRect(r, c.expected);
    }
}

TEST(UiLayout, CanvasScaleBlendsWidthAndHeightMatch)
{
    struct ScaleCase {
        const char* mode;
        float match;
        int w, h;
        float scale;
    };
    const ScaleCase cases[] = {
        {"scaleWithScreenSize", 0, 2560, 720, 2},
        {"scaleWithScreenSize", 1, 2560, 720, 1},
        {"scaleWithScreenSize", 0.5f, 2560, 720, 1.41421f}, // halfway in log space: sqrt(2 × 1)
        {"scaleWithScreenSize", 0.5f, 1280, 720, 1},
        {"constantPixelSize", 0, 2560, 1440, 1.5f},
        // Expand: the smaller ratio, whatever the match, so the reference rectangle always fits.
        {"expand", 0.5f, 2400, 1080, 1.5f},
        {"expand", 0.5f, 1080, 2400, 0.84375f},
        {"expand", 0, 800, 600, 0.625f},
        {"expand", 1, 1280, 720, 1},
    };
    for (const ScaleCase& c : cases) {
        test::TestWorld w;
        uitest::setScreen(w, c.w, c.h);
        std::string scene = std::string(R"({ "version": 1, "objects": [ { "name": "Canvas", "components": [
            { "type": "Canvas", "scaleMode": ")") +
                            c.mode + R"(", "scaleFactor": 1.5, "matchWidthOrHeight": )" +
                            std::to_string(c.match) + " } ] } ] }";
        ASSERT_TRUE(w.load(scene));
        w.step(1);
        auto* canvas = w.find("/Canvas")->getComponent<eng::Canvas>();
        EXPECT_NEAR(canvas->currentScale(), c.scale, 1e-4f) << c.mode << " match " << c.match;
        EXPECT_EQ(canvas->pixelRect().w, float(c.w));
    }
}

// Position and layout are tied both ways: the layout writes the local position, and a local
// position set by code becomes the new anchoredPosition at the next step.
TEST(UiLayout, MovingAnObjectByCodeMovesItsRectangle)
{
    test::TestWorld w;
    uitest::setScreen(w, 1280, 720);
    ASSERT_TRUE(w.load(kScene));
    w.step(1);
    eng::Object* centre = w.find("/Canvas/Panel/Centre");
    // The local position mirrors the layout: the pivot's offset from the parent's pivot.
    EXPECT_EQ(eng::Vec2(centre->localPosition()), eng::Vec2(0, 0));
    centre->setLocalPosition(eng::Vec3(30, -40, 0));
    w.step(1);
    auto* rect = centre->getComponent<eng::UiRect>();
    EXPECT_EQ(rect->anchoredPosition, eng::Vec2(30, -40));
    // Centre starts at (540, 310), so the move gives 540 + 30 = 570 and 310 - 40 = 270.
    EXPECT_EQ(rect->screenRect().min(), eng::Vec2(570, 270));
    // Stays put on later layouts.
    w.step(2);
    // The move must be taken over once only. Adding it again on a later layout would put x at 600.
    EXPECT_EQ(rect->screenRect().min(), eng::Vec2(570, 270));
    // BottomLeft has its pivot in its own corner at (10, 20), while the canvas pivot is the screen
    // centre (640, 360), so the local position is (-630, -340).
    EXPECT_EQ(eng::Vec2(w.find("/Canvas/BottomLeft")->localPosition()), eng::Vec2(10 - 640, 20 - 360));
}

// Top comes first in the file but has the higher sortOrder, so drawing in file order would leave
// the button uncovered and fail the first check.
TEST(UiLayout, InactiveBranchesAreSkippedAndCanvasesDrawInSortOrder)
{
    test::TestWorld w;
    uitest::setScreen(w, 1280, 720);
    ASSERT_TRUE(w.load(R"({ "version": 1, "objects": [
      { "name": "Top", "components": [ { "type": "Canvas", "sortOrder": 5 } ], "children": [
        { "name": "Cover", "components": [ { "type": "UiRect", "anchorMin": [0, 0], "anchorMax": [1, 1], "sizeDelta": [0, 0] },
                                           { "type": "Image" } ] } ] },
      { "name": "Bottom", "components": [ { "type": "Canvas", "sortOrder": 1 } ], "children": [
        { "name": "Button", "components": [ { "type": "UiRect" }, { "type": "Image" }, { "type": "Button" } ] } ] } ] })"));
    w.step(1);
    // The higher canvas covers the button: a press reaches nothing.
    EXPECT_EQ(uitest::ui(w).controlAt({640, 360}), nullptr);
    w.find("/Top/Cover")->setActive(false);
    // No step runs after the deactivation, so the hit test must take account of the active state
    // at once.
    EXPECT_NE(uitest::ui(w).controlAt({640, 360}), nullptr);
    eng::Rect r;
    // Cover was laid out by the earlier step, but an inactive object must not report that old
    // rectangle.
    EXPECT_FALSE(uitest::ui(w).screenRectOf(w.find("/Top/Cover"), r));
}

} // namespace

namespace {

// An orthographicSize of 5 is half the view height, so 10 world units fill 720 pixels, which gives
// 72 pixels per unit. The canvas scale of 0.01 turns 200 × 100 units into 2 × 1 world units.
TEST(UiLayout, WorldCanvasFollowsTheMainCameraAndTakesWorldPositions)
{
    test::TestWorld w;
    uitest::setScreen(w, 1280, 720);
    // 72 screen pixels per world unit; the canvas is 2 × 1 world units centred at (2, 1).
    ASSERT_TRUE(w.load(R"({ "version": 1, "objects": [
      { "name": "Camera", "components": [ { "type": "Camera", "orthographicSize": 5 } ] },
      { "name": "Speech", "position": [2, 1], "scale": [0.01, 0.01], "components": [
          { "type": "Canvas", "renderMode": "worldSpace" }, { "type": "UiRect", "sizeDelta": [200, 100] } ],
        "children": [
          { "name": "Line", "components": [ { "type": "UiRect", "sizeDelta": [100, 50] }, { "type": "Image" } ] } ] } ] })"));
    w.step(1);
    eng::Object* line = w.find("/Speech/Line");
    auto* rect = line->getComponent<eng::UiRect>();
    // The centre (2, 1) lands at 640 + 144 = 784 and 360 + 72 = 432. Taking off half of 144 × 72
    // gives the corner (712, 396).
    uitest::expectRect(w.find("/Speech")->getComponent<eng::UiRect>()->screenRect(), {712, 396, 144, 72});
    uitest::expectRect(rect->screenRect(), {748, 414, 72, 36});
    EXPECT_NEAR(line->position().x, 2, 1e-5f);
    EXPECT_NEAR(line->position().y, 1, 1e-5f);

    // Moved to a world point by code, the text is drawn there.
    line->setPosition(eng::Vec3(3, 0.5f, 0));
    w.step(1);
    // Pixels are counted from the screen centre, so world x 3 is drawn at 640 + 216 = 856.
    EXPECT_NEAR(rect->screenRect().center().x, 640 + 3 * 72, 0.01f);
    EXPECT_NEAR(rect->screenRect().center().y, 360 + 0.5f * 72, 0.01f);
    // The text moved one world unit to the right of the canvas centre, which is 1 / 0.01 = 100
    // canvas units.
    EXPECT_NEAR(rect->anchoredPosition.x, 100, 1e-3f);
    // Pointers hit it where it is drawn.
    eng::Object* button = w.scene().createObject("Button", line);
    // Filling the parent gives the button the 72 × 36 pixels of the moved text, centred at (856,
    // 396).
    button->addComponent<eng::UiRect>()->stretchToParent();
    button->addComponent<eng::Button>();
    // The button has no picture and no step has run since it was created, but the hit test must
    // find it already.
    EXPECT_NE(uitest::ui(w).controlAt({640 + 3 * 72, 360 + 36}), nullptr);
}

} // namespace
