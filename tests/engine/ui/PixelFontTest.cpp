// A pixel font is used only at whole multiples of its grid, never larger than asked; its description file is
// checked. Both shipped fonts are cut down to the scripts of the game's texts: every letter of them is there.
#include "engine/assets/AssetDatabase.h"
#include "engine/ui/Font.h"

#include <SDL_ttf.h>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <set>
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
    // Sizes round down to a multiple of 16: 47 gives 2 * 16 = 32 and 100 gives 6 * 16 = 96. Below
    // one grid there is no smaller multiple, so 5 and 1 are raised to 16, the only cases here
    // where the used size exceeds the wish.
    for (const Case& c :
         {Case{32, 32}, Case{40, 32}, Case{47, 32}, Case{48, 48}, Case{5, 16}, Case{1, 16}, Case{100, 96}}) {
        SCOPED_TRACE(c.wish);
        EXPECT_EQ(pixel->snapSize(c.wish), c.used);
    }
    eng::Asset<eng::Font> outline = db.load<eng::Font>("fonts/DejaVuSans.ttf", error);
    ASSERT_TRUE(outline) << error;
    // A grid of 0 marks a font without a pixel grid, and its sizes pass through unchanged.
    EXPECT_EQ(outline->pixelGrid(), 0);
    EXPECT_EQ(outline->snapSize(41), 41);
}

TEST(PixelFont, ABrokenDescriptionIsOneLineNamingTheFileAndTheField)
{
    // The process id in the path keeps test processes running at the same time out of each other's
    // files.
    const std::filesystem::path root =
        std::filesystem::path(EMBERLEAP_BINARY_DIR) / "pixel_font_test" / std::to_string(::getpid());
    std::filesystem::create_directories(root / "fonts");
    // A real font is copied in so that the cases naming it fail on the field under test, not on a
    // missing file.
    std::filesystem::copy_file(std::filesystem::path(EMBERLEAP_ASSET_DIR) / "fonts/unifont.otf",
                               root / "fonts/unifont.otf", std::filesystem::copy_options::overwrite_existing);
    struct Case {
        const char* text;
        const char* says;
    };
    // The sixth case names the description itself as its font: that file exists, so the load gets
    // past the lookup and fails on the content. The last one is cut-off JSON.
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
        // The temporary stream is closed at the end of this statement, so the text is on disk
        // before the load below.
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

// The code points of a UTF-8 string (the files are valid UTF-8: the JSON reader checked them).
void codePoints(const std::string& s, std::set<uint32_t>& out)
{
    for (size_t i = 0; i < s.size();) {
        const auto b = static_cast<unsigned char>(s[i]);
        const int n = b < 0x80 ? 1 : b < 0xE0 ? 2 : b < 0xF0 ? 3 : 4;
        // The mask drops the length bits of the lead byte. For Ж, bytes D0 96: n is 2, D0 & 1F =
        // 10, then (10 << 6) | 16 = 416, all in hex.
        uint32_t cp = n == 1 ? b : b & (0x7F >> n);
        for (int k = 1; k < n && i + size_t(k) < s.size(); ++k)
            cp = (cp << 6) | (static_cast<unsigned char>(s[i + size_t(k)]) & 0x3F);
        out.insert(cp);
        i += size_t(n);
    }
}

// Walks objects and arrays recursively. Object keys count as text too; for arrays items() gives
// the index as key, which adds only digits. Numbers, booleans and null are ignored.
void stringsOf(const nlohmann::json& j, std::set<uint32_t>& out)
{
    if (j.is_string())
        codePoints(j.get<std::string>(), out);
    else if (j.is_structured())
        for (const auto& [key, value] : j.items()) {
            codePoints(key, out);
            stringsOf(value, out);
        }
}

TEST(ShippedFonts, HoldEveryLetterOfTheGamesTexts)
{
    std::set<uint32_t> used;
    const std::filesystem::path assets(EMBERLEAP_ASSET_DIR);
    for (const char* dir : {"text", "dialogue", "scenes", "prefabs"}) {
        if (!std::filesystem::exists(assets / dir))
            continue;
        for (const auto& e : std::filesystem::recursive_directory_iterator(assets / dir))
            if (e.path().extension() == ".json") {
                std::ifstream in(e.path());
                stringsOf(nlohmann::json::parse(in), used);
            }
    }
    // Without this check an empty set would let the glyph loop below pass without testing
    // anything.
    ASSERT_TRUE(used.count(0x0416)) << "the Russian texts were read (Ж)";
    eng::AssetDatabase db(EMBERLEAP_ASSET_DIR);
    eng::registerFontLoader(db);
    for (const char* path : {"fonts/DejaVuSans.ttf", "fonts/pixel.json"}) {
        SCOPED_TRACE(path);
        std::string error;
        eng::Asset<eng::Font> font = db.load<eng::Font>(path, error);
        ASSERT_TRUE(font) << error;
        TTF_Font* f = font->atSize(16);
        ASSERT_NE(f, nullptr);
        for (uint32_t cp : used) {
            // Control characters such as the newline need no glyph.
            if (cp >= 0x20) {
                // EXPECT keeps the loop going, so one run lists every missing code point.
                EXPECT_TRUE(TTF_GlyphIsProvided32(f, cp)) << "U+" << std::hex << cp;
            }
        }
    }
}

} // namespace
