// The F3 view: collider outlines from the physics world's debug data, only while switched on.
#include "engine/render/ColliderDebugDraw.h"
#include "RecordingDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/SpriteBatch.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <gtest/gtest.h>

using namespace eng;

namespace {

TEST(ColliderDebugDraw, OutlinesCollidersOnlyWhileShown)
{
    test::TestWorld w;
    ASSERT_TRUE(w.load(R"({ "version": 1, "objects": [
        { "name": "Cam", "components": [ { "type": "Camera" } ] },
        { "name": "Box", "position": [1, 2], "components": [ { "type": "BoxCollider", "size": [2, 1] } ] },
        { "name": "Zone", "position": [-2, 0], "components": [ { "type": "CircleCollider", "radius": 0.5, "isTrigger": true } ] }
    ] })"));
    w.step();
    RenderSystem& rs = *w.scene().system<RenderSystem>();
    rs.render(nullptr, 1280, 720, 0);
    EXPECT_EQ(rs.lastStats().quads, 0);

    rs.setShowDebug(true);
    test::RecordingDevice device;
    rs.render(&device, 1280, 720, 0);
    ASSERT_GE(device.vertices.size(), size_t(4 * 4 + 4 * 24));
    // The box's four edges enclose x in [0, 2], y in [1.5, 2.5] (lines a pixel wide straddle them).
    float minX = 1e9f, maxX = -1e9f, minY = 1e9f, maxY = -1e9f;
    for (size_t i = 0; i < 16; ++i) {
        minX = std::min(minX, device.vertices[i].position.x);
        maxX = std::max(maxX, device.vertices[i].position.x);
        minY = std::min(minY, device.vertices[i].position.y);
        maxY = std::max(maxY, device.vertices[i].position.y);
    }
    float px = 10.0f / 720.0f; // one screen pixel in world units
    EXPECT_NEAR(minX, 0, px);
    EXPECT_NEAR(maxX, 2, px);
    EXPECT_NEAR(minY, 1.5f, px);
    EXPECT_NEAR(maxY, 2.5f, px);
    // Solid green first, the trigger's circle yellow.
    EXPECT_NE(device.vertices[0].color, device.vertices[16].color);
}

TEST(ColliderDebugDraw, EachShapeKindIsOutlined)
{
    struct Case {
        DebugShape::Kind kind;
        int lines;
    } cases[] = {{DebugShape::Kind::Box, 4}, {DebugShape::Kind::Circle, 24}, {DebugShape::Kind::Capsule, 26}};
    for (const Case& c : cases) {
        SpriteBatch batch;
        batch.begin(glm::mat4(1));
        DebugShape d;
        d.kind = c.kind;
        d.size = Vec2(1, 2);
        d.radius = 0.5f;
        ColliderDebugDraw::drawShape(batch, d, 0.05f);
        batch.end();
        EXPECT_EQ(batch.quadCount(), c.lines) << int(c.kind);
    }
}

} // namespace
