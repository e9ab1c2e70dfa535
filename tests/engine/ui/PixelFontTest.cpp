// A pixel font is used only at whole multiples of its grid, never larger than asked; its description file is
// checked.
#include "engine/assets/AssetDatabase.h"
#include "engine/ui/Font.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

TEST(PixelFont, SizesSnapDownToAWholeMultipleOfTheGrid)
{
    eng::AssetDatabase db(EMBERLEAP_ASSET_DIR);
    eng::registerFontLoader(db);
    std::string error;
    eng::Asset<eng::Font> pixel = db.load<eng::Font>("fonts/pixel.json", error);
    ASSERT_TRUE(pixel) << error;
    EXPECT_EQ(pixel->pixelGrid(), 16);
    struct Case {
        int wish, used;
    };
    for (const Case& c :
         {Case{32, 32}, Case{40, 32}, Case{47, 32}, Case{48, 48}, Case{5, 16}, Case{1, 16}, Case{100, 96}}) {
        SCOPED_TRACE(c.wish);
        EXPECT_EQ(pixel->snapSize(c.wish), c.used);
    }
    eng::Asset<eng::Font> outline = db.load<eng::Font>("fonts/DejaVuSans.ttf", error);
    ASSERT_TRUE(outline) << error;
    EXPECT_EQ(outline->pixelGrid(), 0);
    EXPECT_EQ(outline->snapSize(41), 41);
}

TEST(PixelFont, ABrokenDescriptionIsOneLineNamingTheFileAndTheField)
{
    const std::filesystem::path root =
        std::filesystem::path(EMBERLEAP_BINARY_DIR) / "pixel_font_test" / std::to_string(::getpid());
    std::filesystem::create_directories(root / "fonts");
    std::filesystem::copy_file(std::filesystem::path(EMBERLEAP_ASSET_DIR) / "fonts/unifont.otf",
                               root / "fonts/unifont.otf", std::filesystem::copy_options::overwrite_existing);
    struct Case {
        const char* text;
        const char* says;
    };
    const Case cases[] = {
        {R"({"version": 1, "pixelGrid": 16})", "file:"},
        {R"({"version": 1, "file": "fonts/unifont.otf", "pixelGrid": 0})", "pixelGrid:"},
        {R"({"version": 1, "file": "fonts/unifont.otf", "pixelGrid": "16"})", "pixelGrid:"},
        {R"({"version": 2, "file": "fonts/unifont.otf", "pixelGrid": 16})", "version"},
        {R"({"version": 1, "file": "fonts/none.otf", "pixelGrid": 16})", "none.otf"},
        {R"({"version": 1, "file": "fonts/bad.json", "pixelGrid": 16})", "not a font"},
        {R"([1, 2)", "bad.json"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        std::ofstream(root / "fonts/bad.json") << c.text;
        eng::AssetDatabase db(root);
        eng::registerFontLoader(db);
        std::string error;
        EXPECT_FALSE(db.load<eng::Font>("fonts/bad.json", error));
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
    std::filesystem::remove_all(root);
}

} // namespace
