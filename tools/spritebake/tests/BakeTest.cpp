/*
 * Runs the bake from source text to finished PNG and JSON and checks what comes out. Most tests
 * feed in-memory sources to bakeSources; the others go through bakeFiles and the disk. readPng
 * decodes with stb_image, so written pixels are judged by an independent reader. The stb_image
 * function bodies are compiled in here, so no other source linked into the same program may define
 * STB_IMAGE_IMPLEMENTATION too.
 */
#include "Bake.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>

#define STB_IMAGE_IMPLEMENTATION
#include <stb_image.h>

namespace spritebake {
namespace {

// Holds a 4x3 frame and a 2x1 frame with its own pivot. The colour y has an alpha of c0, so the
// round trip also covers a half-transparent pixel.
constexpr const char* kHero = R"(version 1
palette
k 201010
o f08030
y ffe070c0
frame stand_0
.kk.
kyok
kook
frame stand_1
pivot center
kk
)";

constexpr const char* kTiles = R"(version 1
palette
g 30a040
tile grass
gg
gg
)";

struct DecodedPng {
    int width = 0, height = 0;
    std::vector<Rgba> pixels;
};

DecodedPng readPng(const std::string& path)
{
    DecodedPng out;
    int channels = 0;
    // The final 4 asks for RGBA whatever the file stores; `channels` receives the file's own
    // count. A failed load returns null and leaves `pixels` empty.
    unsigned char* data = stbi_load(path.c_str(), &out.width, &out.height, &channels, 4);
    if (data) {
        out.pixels.resize(std::size_t(out.width) * std::size_t(out.height));
        // Copying raw bytes relies on Rgba being exactly four bytes in the order r, g, b, a.
        std::memcpy(out.pixels.data(), data, out.pixels.size() * 4);
        stbi_image_free(data);
    }
    return out;
}

TEST(Bake, AFramesPixelsSurviveThePngAndTheJsonDescribesThem)
{
    std::string error;
    // Sprite names use only the file's stem: "art/hero.sprite" with frame stand_0 becomes
    // "hero/stand_0".
    const auto atlas = bakeSources({{"art/hero.sprite", kHero}, {"art/tiles.sprite", kTiles}}, &error);
    ASSERT_TRUE(atlas) << error;

    const std::string png = std::string(SPRITEBAKE_TEMP_DIR) + "/roundtrip.png";
    ASSERT_TRUE(writePng(png, atlas->image));
    const DecodedPng decoded = readPng(png);
    // The sizes must match before the pixel loop below may index into the decoded image.
    ASSERT_EQ(decoded.width, atlas->image.width);
    ASSERT_EQ(decoded.height, atlas->image.height);

    const auto json = nlohmann::json::parse(atlasJson(*atlas, "atlas.png"));
    EXPECT_EQ(json["version"], 1);
    EXPECT_EQ(json["texture"], "atlas.png");
    EXPECT_EQ(json["pixelsPerUnit"], 16);
    EXPECT_EQ(json["width"], decoded.width);
    // Two frames from the hero source and one tile from the other.
    ASSERT_EQ(json["sprites"].size(), 3u);

    // Points into `json`, which the loop walks by reference, so the address stays valid after the
    // loop.
    const nlohmann::json* stand = nullptr;
    for (const auto& s : json["sprites"]) {
        if (s["name"] == "hero/stand_0") {
            stand = &s;
        }
    }
    ASSERT_NE(stand, nullptr);
    EXPECT_EQ((*stand)["w"], 4);
    EXPECT_EQ((*stand)["h"], 3);
    // stand_0 sets no pivot, so it gets the default for frames, the middle of the bottom edge.
    EXPECT_EQ((*stand)["pivot"], nlohmann::json({0.5, 0.0}));

    // The frame as drawn, row by row from the top: ".kk." "kyok" "kook".
    const Rgba t{0, 0, 0, 0}, k{0x20, 0x10, 0x10, 255}, o{0xf0, 0x80, 0x30, 255}, y{0xff, 0xe0, 0x70, 0xc0};
    const Rgba expected[3][4] = {{t, k, k, t}, {k, y, o, k}, {k, o, o, k}};
    // x and y give the frame's own top-left pixel, not that of its border, so row 1, column 2 is
    // read at (x0 + 2, y0 + 1) and must be the colour o.
    const int x0 = (*stand)["x"], y0 = (*stand)["y"];
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 4; ++col) {
            EXPECT_EQ(
                decoded.pixels[std::size_t(y0 + row) * std::size_t(decoded.width) + std::size_t(x0 + col)],
                expected[row][col])
                << "row " << row << " column " << col;
        }
    }
}

TEST(Bake, TheSameSourcesGiveTheSameBytes)
{
    const auto a = bakeSources({{"a/hero.sprite", kHero}, {"a/tiles.sprite", kTiles}}, nullptr);
    // The sources are passed the other way round, so neither the image nor the JSON text may
    // depend on the order they arrive in.
    const auto b = bakeSources({{"a/tiles.sprite", kTiles}, {"a/hero.sprite", kHero}}, nullptr);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->image.pixels, b->image.pixels);
    EXPECT_EQ(atlasJson(*a, "atlas.png"), atlasJson(*b, "atlas.png"));
}

// The directories differ but the stem is the same, so sprite names would collide. The error is
// placed on the later source and names the earlier one.
TEST(Bake, TwoSourcesWithOneNameFail)
{
    std::string error;
    EXPECT_FALSE(bakeSources({{"one/tiles.sprite", kTiles}, {"two/tiles.sprite", kTiles}}, &error));
    EXPECT_EQ(error,
              "two/tiles.sprite:1: another source has the same name 'tiles' (one/tiles.sprite): expected one "
              "source per name");
}

TEST(Bake, ABrokenSourceStopsTheBakeWithItsMessage)
{
    std::string error;
    EXPECT_FALSE(bakeSources(
        {{"art/hero.sprite", kHero}, {"art/bad.sprite", "version 1\npalette\nk 000000\nframe a\nkx\n"}},
        &error));
    // rfind with position 0 tests only the start of the message. The bad character is the second
    // one on the fifth line of the text, "kx".
    EXPECT_EQ(error.rfind("art/bad.sprite:5: column 2: 'x' is not in the palette", 0), 0u) << error;
}

TEST(Bake, AMissingFileIsReported)
{
    std::string error;
    EXPECT_FALSE(bakeFiles({"/nonexistent/dir/hero.sprite"}, &error));
    EXPECT_NE(error.find("/nonexistent/dir/hero.sprite: cannot open"), std::string::npos) << error;
}

// The game's own art must always bake; the drawing tests look for the test figure's marker.
TEST(Bake, TheGamesSpritesBakeAndHoldTheTestFigure)
{
    std::vector<std::string> paths;
    // Directory order is unspecified and subdirectories are not entered.
    for (const auto& entry : std::filesystem::directory_iterator(SPRITEBAKE_ASSET_SOURCES)) {
        if (entry.path().extension() == ".sprite") {
            paths.push_back(entry.path().string());
        }
    }
    ASSERT_FALSE(paths.empty());
    std::string error;
    const auto atlas = bakeFiles(paths, &error);
    ASSERT_TRUE(atlas) << error;
    // The asset directory must keep a source test.sprite with a frame named figure.
    const auto figure = std::find_if(atlas->placements.begin(), atlas->placements.end(),
                                     [](const Placement& p) { return p.name == "test/figure"; });
    ASSERT_NE(figure, atlas->placements.end());
    EXPECT_EQ(figure->w, 16);
    EXPECT_EQ(figure->h, 16);
    // Bright magenta in the top-left corner, and only there.
    const Rgba marker{255, 0, 255, 255};
    // The marker in one corner and its absence from the other three reveal a flip along either
    // axis.
    EXPECT_EQ(atlas->image.at(figure->x, figure->y), marker);
    EXPECT_NE(atlas->image.at(figure->x + 15, figure->y), marker);
    EXPECT_NE(atlas->image.at(figure->x, figure->y + 15), marker);
    EXPECT_NE(atlas->image.at(figure->x + 15, figure->y + 15), marker);
}

} // namespace
} // namespace spritebake
