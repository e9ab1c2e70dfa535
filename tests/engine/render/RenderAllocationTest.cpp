// Drawing runs every frame, so once its buffers have grown it may not touch the heap.
#include "RecordingDevice.h"
#include "engine/render/RenderSystem.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Counts without storing, so the device itself allocates nothing.
class CountingDevice : public eng::RenderDevice {
public:
    int calls = 0;
    void drawRuns(const glm::mat4&, std::span<const eng::SpriteVertex>,
                  std::span<const eng::BatchRun> r) override
    {
        calls += int(r.size());
    }
    void beginFrame(int, int) override {}
    void setViewport(const eng::Rect&) override {}
    void clear(const eng::Rect&, eng::Color) override {}
    bool beginPostEffect(const eng::Rect&, const eng::PostPicture&) override { return false; }
    void endPostEffect(const eng::Material&, float) override {}
    void endFrame() override {}
};

TEST(RenderAllocation, SteadyFramesDoNotTouchTheHeap)
{
    std::string objects;
    // Lays 300 sprites on a grid 30 wide and 10 high, with x from -15 to 14 and y from -5 to 4.
    // Sprite 47 lands at (2, -4) with order 5. Orders cycle through 0 to 6, so creation order is
    // not draw order and the renderer has to arrange the sprites.
    for (int i = 0; i < 300; ++i)
        objects +=
            std::string(i ? ", " : "") + R"({ "name": "S)" + std::to_string(i) + R"(", "position": [)" +
            std::to_string(i % 30 - 15) + ", " + std::to_string(i / 30 - 5) +
            R"(], "components": [ { "type": "SpriteRenderer", "sprite": "test/figure", "orderInLayer": )" +
            std::to_string(i % 7) + " } ] }";
    test::TestWorld w;
    // Two cameras, one pixel-perfect and one with a fixed pixel rectangle, so both viewport kinds
    // are measured.
    ASSERT_TRUE(w.load(R"({ "version": 1, "objects": [
        { "name": "Main", "components": [ { "type": "Camera", "pixelPerfect": true } ] },
        { "name": "Strip", "components": [ { "type": "Camera", "depth": 1, "pixelRect": { "x": 0, "y": 0, "w": 200, "h": 100 } } ] },
        )" + objects + "] }"));
    eng::RenderSystem& rs = *w.scene().system<eng::RenderSystem>();
    CountingDevice device;
    // Warm-up frames let the buffers reach their full size; the scope below opens after them so
    // that this growth is not counted.
    for (int i = 0; i < 3; ++i)
        rs.render(&device, 1280, 720, 0);
    test::AllocationScope heap;
    for (int i = 0; i < 20; ++i)
        rs.render(&device, 1280, 720, 0);
    EXPECT_EQ(heap.count(), 0);
    // Guards against an empty pass: frames that drew nothing could also leave the heap alone.
    EXPECT_GT(device.calls, 0);
}

} // namespace
