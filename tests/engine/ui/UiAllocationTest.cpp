// The UI lays out and draws every frame, so a steady frame (nothing changed, a button held) may not
// touch the heap.
#include "UiTestSupport.h"

#include "engine/render/SpriteBatch.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace {

TEST(UiAllocation, SteadyFramesLayOutAndDrawWithoutTheHeap)
{
    test::TestWorld w;
    uitest::setScreen(w, 1280, 720);
    ASSERT_TRUE(w.loadFile(std::string(EMBERLEAP_FIXTURES_DIR) + "/ui_demo.json"));
    w.step(1);
    eng::UiSystem& ui = uitest::ui(w);
    eng::SpriteBatch batch; // counts only
    // A finger holds the left button (its pressed picture shows) while frames go by.
    uitest::down(w, 1, {96, 96});
    auto frame = [&] {
        ui.endOfFrame();
        batch.begin(glm::mat4(1.0f));
        ui.drawOverlay(batch, 1280, 720);
        batch.end();
    };
    for (int i = 0; i < 3; ++i)
        frame(); // textures rendered, buffers grown
    test::AllocationScope heap;
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_EQ(heap.count(), 0);
    EXPECT_GT(batch.quadCount(), 0);
}

} // namespace
