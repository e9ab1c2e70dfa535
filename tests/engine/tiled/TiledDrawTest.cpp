// Drawing tiles: the flips the map editor offers, culling to the camera, one draw call per atlas; and
// the fixture map opening in the editor's own renderer.
#include "../render/RecordingDevice.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Sprite.h"
#include "engine/render/Texture.h"
#include "engine/render/TileMapRenderer.h"
#include "support/TestWorld.h"

#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>

using namespace eng;

namespace {

const std::string kMaps = std::string(EMBERLEAP_FIXTURES_DIR) + "/maps";

// A camera of orthographic size 5 at the origin and one tile grid of 1-unit cells at `corner`.
class TileDrawing : public ::testing::Test {
protected:
    TileDrawing()
    {
        w.scene().assets().setRoot(kMaps);
        w.load(R"({ "version": 1, "objects": [
            { "name": "Cam", "position": [0, 0, -10], "components": [ { "type": "Camera", "orthographicSize": 5 } ] },
            { "name": "Tiles", "components": [ { "type": "TileMapRenderer", "sprites": [ "test/figure" ],
              "cellSize": [1, 1], "pixelSize": 0.0625 } ] } ] })");
        tiles = w.find("/Tiles")->getComponent<TileMapRenderer>();
    }

    void fill(int columns, int rows, int value, Vec2 corner)
    {
        tiles->columns = columns;
        tiles->rows = rows;
        tiles->cells.assign(size_t(columns * rows), value);
        w.find("/Tiles")->setPosition(Vec3(corner, 0));
    }
    RenderSystem& renderer() { return *w.scene().system<RenderSystem>(); }

    test::TestWorld w;
    TileMapRenderer* tiles = nullptr;
};

TEST_F(TileDrawing, FlipsTurnTheTileLikeTheMapEditor)
{
    enum Corner { BL, BR, TR, TL };
    struct Case {
        const char* name;
        int flags;
        Corner imageTopLeft, imageTopRight; // where the picture's top corners end up
    };
    using T = TileMapRenderer;
    const Case cases[] = {
        {"none", 0, TL, TR},
        {"horizontal", T::kFlipX, TR, TL},
        {"vertical", T::kFlipY, BL, BR},
        {"both", T::kFlipX | T::kFlipY, BR, BL},
        {"diagonal", T::kFlipDiagonal, TL, BL},
        {"turned right", T::kFlipDiagonal | T::kFlipX, TR, BR},
        {"turned left", T::kFlipDiagonal | T::kFlipY, BL, TL},
        {"diagonal and both", T::kFlipDiagonal | T::kFlipX | T::kFlipY, BR, TR},
    };
    std::string error;
    Asset<Sprite> figure = w.scene().assets().load<Sprite>("test/figure", error);
    ASSERT_TRUE(figure) << error;
    const UvRect uv = figure->uv();
    auto cornerOf = [](Vec2 p) { return p.y < 0.5f ? (p.x < 0.5f ? BL : BR) : (p.x < 0.5f ? TL : TR); };
    for (const Case& c : cases) {
        fill(1, 1, 1 | c.flags, Vec2(0, 0));
        test::RecordingDevice device;
        renderer().render(&device, 320, 320, 0);
        ASSERT_EQ(device.vertices.size(), 4u) << c.name;
        for (const SpriteVertex& v : device.vertices) {
            EXPECT_TRUE((v.position.x == 0 || v.position.x == 1) && (v.position.y == 0 || v.position.y == 1))
                << c.name << ": the tile stays in its cell";
            if (v.uv == Vec2(uv.u0, uv.v1)) {
                EXPECT_EQ(cornerOf(v.position), c.imageTopLeft) << c.name;
            }
            if (v.uv == Vec2(uv.u1, uv.v1)) {
                EXPECT_EQ(cornerOf(v.position), c.imageTopRight) << c.name;
            }
        }
    }
}

TEST_F(TileDrawing, OnlyCellsInViewAreDrawnInOneCall)
{
    // 40 x 30 cells from (-20, -15): the view (about 10 x 10 units on a square screen) sees a part.
    fill(40, 30, 1, Vec2(-20, -15));
    renderer().render(nullptr, 320, 320, 0);
    const int quads = renderer().lastStats().quads;
    EXPECT_GE(quads, 100); // every cell under the 10 x 10 view
    EXPECT_LE(quads, 144); // and at most a ring of cells around it
    EXPECT_EQ(renderer().lastStats().drawCalls, 1);

    fill(40, 30, 1, Vec2(100, 100)); // far away
    renderer().render(nullptr, 320, 320, 0);
    EXPECT_EQ(renderer().lastStats().quads, 0);

    // A grid that does not match its size draws nothing, with a warning.
    LogCapture log;
    fill(4, 4, 1, Vec2(0, 0));
    tiles->cells.pop_back();
    renderer().render(nullptr, 320, 320, 0);
    EXPECT_EQ(renderer().lastStats().quads, 0);
    EXPECT_TRUE(log.contains("15 cells for a grid of 4x4"));
}

// Fully opaque tiles cost the least to draw when they are not blended: in a grid whose tiles stay in
// their cells they go first, unblended, and the see-through ones follow; a see-through tint, or
// tiles that overlap their neighbours, keep every tile blended in grid order.
TEST_F(TileDrawing, OpaqueTilesAreDrawnFirstWithoutBlending)
{
    std::string error;
    Asset<Sprite> fill = w.scene().assets().load<Sprite>("tiles_forest/ground_fill", error);
    Asset<Sprite> deco = w.scene().assets().load<Sprite>("tiles_forest/deco_0", error);
    ASSERT_TRUE(fill && deco) << error;
    EXPECT_TRUE(fill->opaque) << "every pixel of the ground is opaque";
    EXPECT_FALSE(deco->opaque) << "the decoration has see-through pixels";
    tiles->sprites = {deco, fill};

    struct Case {
        const char* name;
        float alpha;
        float pixelSize; // 1/16: tiles fill their cells; 1/8: they reach into the next ones
        std::vector<BlendMode> runs;
    };
    const Case cases[] = {
        {"opaque first", 1, 0.0625f, {BlendMode::Opaque, BlendMode::Alpha}},
        {"see-through tint", 0.5f, 0.0625f, {BlendMode::Alpha}},
        {"overlapping tiles", 1, 0.125f, {BlendMode::Alpha}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        this->fill(4, 1, 1, Vec2(-2, 0));
        tiles->cells = {1, 2, 1, 2};
        tiles->color.a = c.alpha;
        tiles->pixelSize = c.pixelSize;
        test::RecordingDevice device;
        renderer().render(&device, 320, 320, 0);
        ASSERT_EQ(device.runs.size(), c.runs.size());
        for (size_t i = 0; i < c.runs.size(); ++i)
            EXPECT_EQ(device.runs[i].blend, c.runs[i]) << "run " << i;
        if (c.runs.size() == 2) {
            EXPECT_EQ(device.runs[0].quads, 2); // the two ground tiles
            EXPECT_EQ(device.vertices[0].position.x, -1.0f) << "the first ground tile, in column 1";
        }
    }
}

TEST(TiledMapFile, OpensInTheMapEditorsRenderer)
{
    const char* tool = "/usr/bin/tmxrasterizer";
    if (!std::filesystem::exists(tool))
        GTEST_SKIP() << "tmxrasterizer (Debian package tiled) is not installed";
    const std::string out = std::string(EMBERLEAP_BINARY_DIR) + "/tiled_small.png";
    std::filesystem::remove(out);
    const std::string cmd = "QT_QPA_PLATFORM=offscreen " + std::string(tool) + " " + kMaps + "/small.tmj " +
                            out + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    ASSERT_TRUE(std::filesystem::exists(out));
    EXPECT_GT(std::filesystem::file_size(out), 100u);
}

} // namespace
