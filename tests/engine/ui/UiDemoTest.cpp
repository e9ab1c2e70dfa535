// The UI demo fixture headless: it loads with its sprites and fonts, scripted presses reach its
// bindings, and the canvas draws its pictures in tree order at the laid-out places.
#include "UiTestSupport.h"

#include "engine/render/RenderSystem.h"
#include "engine/render/Texture.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"

#include <gtest/gtest.h>

namespace {

// Keeps every quad sent to it.
class CaptureBackend : public eng::BatchBackend {
public:
    // The two points are opposite corners of the quad, and the colour is that of its first vertex.
    struct Quad {
        const eng::Texture* texture;
        eng::Vec2 min, max;
        uint32_t color;
    };
    void drawRuns(const glm::mat4&, std::span<const eng::SpriteVertex> v,
                  std::span<const eng::BatchRun> runs) override
    {
        // A run counts in quads and the span in vertices, four to a quad. Quad 3 starts at vertex
        // 12, and its opposite corners are vertices 12 and 14.
        for (const eng::BatchRun& r : runs)
            for (int q = r.firstQuad; q < r.firstQuad + r.quadCount; ++q)
                quads.push_back({r.texture, v[size_t(q) * 4].position, v[size_t(q) * 4 + 2].position,
                                 v[size_t(q) * 4].color});
    }
    // Grows over all drawRuns calls and is never cleared, so an index here is a position in the
    // drawing order.
    std::vector<Quad> quads;
};

class UiDemo : public ::testing::Test {
protected:
    // The screen size is set before the step, so the first layout already uses it. A failed
    // assertion here keeps the test body from running.
    void SetUp() override
    {
        uitest::setScreen(w, 1280, 720);
        ASSERT_TRUE(w.loadFile(std::string(EMBERLEAP_FIXTURES_DIR) + "/ui_demo.json"));
        w.step(1);
    }
    std::string status() { return w.find("/Canvas/Panel/Status")->getComponent<eng::Text>()->text; }
    test::TestWorld w;
};

// Left and Jump are held at the same time and let go one after the other. The status text shows
// which binding ran last.
TEST_F(UiDemo, ScriptedPressesReachTheBindings)
{
    std::string error;
    ASSERT_TRUE(uitest::ui(w).pressPath("/Canvas/Left", error)) << error;
    EXPECT_EQ(status(), "Left held / Влево");
    ASSERT_TRUE(uitest::ui(w).pressPath("/Canvas/Jump", error)) << error;
    EXPECT_EQ(status(), "Jump charging… / Прыжок заряжается…");
    ASSERT_TRUE(uitest::ui(w).unpressPath("/Canvas/Left", error)) << error;
    EXPECT_EQ(w.find("/Canvas/Health")->getComponent<eng::Slider>()->value(), 3);
    ASSERT_TRUE(uitest::ui(w).unpressPath("/Canvas/Jump", error)) << error;
    EXPECT_EQ(status(), "Jump! / Прыжок!");

    // The toggle switches the jump button off through its value.
    uitest::down(w, 0, {80, 546});
    uitest::up(w, 0, {80, 546});
    auto* jump = w.find("/Canvas/Jump")->getComponent<eng::Button>();
    EXPECT_FALSE(jump->interactable());
    // A control that is not interactable refuses a scripted press, so false is the expected result
    // here.
    EXPECT_FALSE(uitest::ui(w).pressPath("/Canvas/Jump", error));
}

TEST_F(UiDemo, DrawsInTreeOrderWhereTheLayoutSaysWithTheLookOfEachState)
{
    CaptureBackend backend;
    eng::SpriteBatch batch(&backend);
    std::string error;
    ASSERT_TRUE(uitest::ui(w).pressPath("/Canvas/Jump", error)) << error;
    batch.begin(glm::mat4(1.0f));
    uitest::ui(w).drawOverlay(batch, 1280, 720);
    batch.end();

    auto* panel = w.find("/Canvas/Panel")->getComponent<eng::Image>();
    auto* status = w.find("/Canvas/Panel/Status")->getComponent<eng::Text>();
    auto* jump = w.find("/Canvas/Jump")->getComponent<eng::Image>();
    ASSERT_NE(panel->activeSprite(), nullptr);
    const eng::Texture* atlas = panel->activeSprite()->texture.get();
    ASSERT_NE(status->atlas(), nullptr);

    int panelQuads = 0, firstText = -1, lastPanel = -1;
    bool jumpDrawn = false;
    for (size_t i = 0; i < backend.quads.size(); ++i) {
        const auto& q = backend.quads[i];
        bool inPanel = q.min.x >= 320 && q.max.x <= 960 && q.min.y >= 260 && q.max.y <= 500;
        if (q.texture == atlas && inPanel) {
            ++panelQuads;
            lastPanel = int(i);
        }
        if (q.texture == &status->atlas()->texture() && firstText < 0)
            firstText = int(i);
        if (q.texture == atlas && q.min == eng::Vec2(1120, 32) && q.max == eng::Vec2(1248, 160))
            jumpDrawn = true;
    }
    EXPECT_EQ(panelQuads, 9); // nine-slice
    EXPECT_GT(firstText, lastPanel) << "a child draws over its parent";
    EXPECT_TRUE(jumpDrawn);
    EXPECT_EQ(jump->activeSprite()->name, "ui/button_jump_pressed");
}

TEST_F(UiDemo, CanvasDrawsAsAnOverlayOfTheFrame)
{
    auto* render = w.scene().system<eng::RenderSystem>();
    ASSERT_NE(render, nullptr);
    render->render(nullptr, 1280, 720, 0);
    // Panel (9), toggle and its mark (2), health frame and fill (2), three buttons (3), and a quad for
    // each inked glyph of the title, subtitle, status and toggle label.
    int glyphs = 0;
    for (const char* path :
         {"/Canvas/Title", "/Canvas/Subtitle", "/Canvas/Panel/Status", "/Canvas/Sound/Label"}) {
        const eng::Text* text = w.find(path) ? w.find(path)->getComponent<eng::Text>() : nullptr;
        ASSERT_NE(text, nullptr) << path;
        EXPECT_GT(text->glyphQuadCount(), 0) << path;
        glyphs += text->glyphQuadCount();
    }
    EXPECT_EQ(render->lastStats().quads, 16 + glyphs);
}

} // namespace
