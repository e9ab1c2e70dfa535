/*
 * Checks that an atlas description in JSON becomes a list of named sprite regions, and that a bad
 * one is refused with a single line saying which field is wrong. Text goes to parseAtlasFile
 * directly, while loadAtlasFile is tried on a temporary file, on a missing path and on the atlas
 * baked by the build. Both return something that tests false on failure and fill the error string
 * passed in, so each test checks the result before using it. Regions are then looked up by full
 * name with find(), which gives null when there is no such sprite.
 */
#include "engine/assets/AtlasFile.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <filesystem>
#include <fstream>

namespace eng {
namespace {

// walk_1 stands before walk_0, so lookups are tried on a list that is not in name order. The
// pivots differ as well: bottom centre for the hero, the middle for the grass tile.
constexpr const char* kGood = R"({
  "version": 1,
  "texture": "atlas.png",
  "pixelsPerUnit": 16,
  "width": 64,
  "height": 32,
  "sprites": [
    {"name": "hero/walk_1", "x": 19, "y": 1, "w": 16, "h": 20, "pivot": [0.5, 0.0]},
    {"name": "hero/walk_0", "x": 1, "y": 1, "w": 16, "h": 20, "pivot": [0.5, 0.0]},
    {"name": "tiles/grass", "x": 37, "y": 1, "w": 16, "h": 16, "pivot": [0.5, 0.5]}
  ]
})";

TEST(AtlasFile, ReadsEveryFieldAndFindsRegionsByName)
{
    std::string error;
    const auto atlas = parseAtlasFile(kGood, "atlas.json", &error);
    // Stops here with the parser's message, since the lines below read through the result.
    ASSERT_TRUE(atlas) << error;
    EXPECT_EQ(atlas->texture, "atlas.png");
    EXPECT_FLOAT_EQ(atlas->pixelsPerUnit, 16.0f);
    EXPECT_EQ(atlas->width, 64);
    EXPECT_EQ(atlas->height, 32);
    ASSERT_EQ(atlas->regions.size(), 3u);

    const AtlasRegion* walk = atlas->find("hero/walk_1");
    ASSERT_NE(walk, nullptr);
    EXPECT_EQ(walk->x, 19);
    EXPECT_EQ(walk->y, 1);
    EXPECT_EQ(walk->w, 16);
    EXPECT_EQ(walk->h, 20);
    EXPECT_FLOAT_EQ(walk->pivotX, 0.5f);
    EXPECT_FLOAT_EQ(walk->pivotY, 0.0f);

    const AtlasRegion* grass = atlas->find("tiles/grass");
    ASSERT_NE(grass, nullptr);
    EXPECT_FLOAT_EQ(grass->pivotY, 0.5f);
    EXPECT_EQ(atlas->find("hero/walk_0")->x, 1);

    // Only the full name counts: neither a prefix shared by two sprites, nor a neighbouring frame
    // number, nor an empty name may find a region.
    EXPECT_EQ(atlas->find("hero/walk"), nullptr);
    EXPECT_EQ(atlas->find("hero/walk_2"), nullptr);
    EXPECT_EQ(atlas->find(""), nullptr);
}

struct BrokenCase {
    const char* what;
    // An owned string, because some texts are put together at run time by withSprite.
    std::string text;
    const char* expected; // the whole message after "broken.json: "
};

// Builds an atlas description with one part swapped for a broken one.
std::string withSprite(const std::string& sprite)
{
    return R"({"version": 1, "texture": "a.png", "pixelsPerUnit": 16, "width": 32, "height": 32, "sprites": [)" +
           sprite + "]}";
}

TEST(AtlasFile, BrokenDescriptionsFailWithOneLineNamingTheField)
{
    // A valid region. Put before a broken one, it shows that the index in the message counts, as
    // in sprites[1].
    const std::string okSprite = R"({"name": "a/b", "x": 0, "y": 0, "w": 4, "h": 4, "pivot": [0.5, 0]})";
    // Many entries also lack later fields, so the table fixes the order of the checks too:
    // version, texture, pixelsPerUnit, width, then sprites. For example, the zero pixelsPerUnit
    // text has no width either, but only the first fault may be reported. In the out-of-bounds
    // case x 30 plus w 4 gives 34, past the texture's 32.
    const BrokenCase cases[] = {
        {"not JSON", "{\"version\": 1,", "JSON: expected valid JSON"},
        {"a number beyond a double", R"({"version": 1, "pixelsPerUnit": 1e999})", "JSON: expected valid JSON"},
        {"an array", "[]", "top level: expected an object"},
        {"no version", R"({"texture": "a.png"})", "version: expected the whole number 1"},
        {"newer version", R"({"version": 2})", "version: expected 1 (this build cannot read version 2)"},
        {"no texture", R"({"version": 1, "pixelsPerUnit": 16})", "texture: expected a non-empty string"},
        {"empty texture", R"({"version": 1, "texture": ""})", "texture: expected a non-empty string"},
        {"zero pixels per unit", R"({"version": 1, "texture": "a.png", "pixelsPerUnit": 0})",
         "pixelsPerUnit: expected a positive number"},
        {"no size", R"({"version": 1, "texture": "a.png", "pixelsPerUnit": 16})",
         "width: expected a positive whole number"},
        {"no sprites", R"({"version": 1, "texture": "a.png", "pixelsPerUnit": 16, "width": 8, "height": 8})",
         "sprites: expected an array of sprite regions"},
        {"sprite not an object", withSprite("3"),
         "sprites[0]: expected an object with name, x, y, w, h and pivot"},
        {"nameless sprite", withSprite(R"({"x": 0})"), "sprites[0].name: expected a non-empty string"},
        {"negative x",
         withSprite(okSprite + R"(, {"name": "a/c", "x": -1, "y": 0, "w": 4, "h": 4, "pivot": [0, 0]})"),
         "sprites[1] (a/c).x: expected a whole number of 0 or more"},
        {"fractional y", withSprite(R"({"name": "a/c", "x": 0, "y": 1.5, "w": 4, "h": 4, "pivot": [0, 0]})"),
         "sprites[0] (a/c).y: expected a whole number of 0 or more"},
        {"zero width", withSprite(R"({"name": "a/c", "x": 0, "y": 0, "w": 0, "h": 4, "pivot": [0, 0]})"),
         "sprites[0] (a/c).w: expected a positive whole number"},
        {"pivot of one number",
         withSprite(R"({"name": "a/c", "x": 0, "y": 0, "w": 4, "h": 4, "pivot": [0]})"),
         "sprites[0] (a/c).pivot: expected two numbers [x, y], 0,0 being the bottom-left corner"},
        {"pivot as text", withSprite(R"({"name": "a/c", "x": 0, "y": 0, "w": 4, "h": 4, "pivot": "center"})"),
         "sprites[0] (a/c).pivot: expected two numbers [x, y], 0,0 being the bottom-left corner"},
        {"outside the texture",
         withSprite(R"({"name": "a/c", "x": 30, "y": 0, "w": 4, "h": 4, "pivot": [0, 0]})"),
         "sprites[0] (a/c): expected a region inside the 32x32 texture"},
        {"duplicate name", withSprite(okSprite + ", " + okSprite),
         "sprites: expected unique names, but 'a/b' appears twice"},
    };
    // Failures are EXPECTs, so one bad message does not hide those of later entries.
    for (const BrokenCase& c : cases) {
        SCOPED_TRACE(c.what);
        std::string error;
        EXPECT_FALSE(parseAtlasFile(c.text, "broken.json", &error));
        // Matches only at the start of the message. Text after the expected part is accepted, as
        // long as it stays on the same line.
        EXPECT_EQ(error.rfind(std::string("broken.json: ") + c.expected, 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

TEST(AtlasFile, LoadsFromDiskAndReportsAMissingFile)
{
    const auto dir = std::filesystem::temp_directory_path() / "emberleap_atlasfile_test";
    // Succeeds as well when the directory is still there from a run that ended early.
    std::filesystem::create_directories(dir);
    const auto path = (dir / "atlas.json").string();
    {
        // The inner scope closes the stream, so the text is fully written before loadAtlasFile
        // opens the path. Truncating replaces what an earlier run may have left.
        std::ofstream out(path, std::ios::binary | std::ios::trunc);
        out << kGood;
    }
    std::string error;
    const auto atlas = loadAtlasFile(path, &error);
    ASSERT_TRUE(atlas) << error;
    EXPECT_NE(atlas->find("tiles/grass"), nullptr);

    const std::string missing = (dir / "missing.json").string();
    EXPECT_FALSE(loadAtlasFile(missing, &error));
    // The message starts with the path as it was passed in, followed by the reason.
    EXPECT_EQ(error.rfind(missing + ": cannot open the file", 0), 0u) << error;
    std::filesystem::remove_all(dir);
}

// The atlas that the build bakes from the game's sprite sources reads back with the sprites the
// game and the drawing tests rely on.
TEST(AtlasFile, TheBakedAtlasReads)
{
    const std::string path = std::string(EMBERLEAP_ASSET_DIR) + "/sprites/atlas.json";
    // Tells a build that has not produced the atlas apart from one that produced a bad file.
    ASSERT_TRUE(std::filesystem::exists(path)) << path << " is missing: build the bake_sprites target";
    std::string error;
    const auto atlas = loadAtlasFile(path, &error);
    ASSERT_TRUE(atlas) << error;
    EXPECT_EQ(atlas->texture, "atlas.png");
    EXPECT_FLOAT_EQ(atlas->pixelsPerUnit, 16.0f);
    // Each name is checked even if an earlier one is absent, so a failed run lists all that are
    // missing.
    for (const char* name : {"test/figure", "hero/stand_0", "hero/walk_3", "effects/Fire_0", "hats/hat10",
                             "ui/button_jump", "props/bonfire_0"}) {
        EXPECT_NE(atlas->find(name), nullptr) << name;
    }
    const AtlasRegion* figure = atlas->find("test/figure");
    ASSERT_NE(figure, nullptr);
    // The figure is 16 pixels each way, which at 16 pixels per unit makes it one unit square.
    EXPECT_EQ(figure->w, 16);
    EXPECT_EQ(figure->h, 16);
}

} // namespace
} // namespace eng
