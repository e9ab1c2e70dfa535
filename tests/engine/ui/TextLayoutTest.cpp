// Text layout: line breaking by width with whole UTF-8 characters, with a fixed-width measure and
// with the real font on Cyrillic and Latin text; glyphs are placed again only when the text changes.
#include "UiTestSupport.h"

#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Text.h"
#include "engine/ui/TextLayout.h"

#include <gtest/gtest.h>

namespace {

// 10 pixels per character (not per byte), 12 pixels per line.
class FixedMeasure : public eng::TextMeasure {
public:
    float width(std::string_view s) const override
    {
        int chars = 0;
        for (size_t i = 0; i < s.size(); i += size_t(eng::utf8CharLength(s, i)))
            ++chars;
        return 10.0f * float(chars);
    }
    float lineHeight() const override { return 12; }
};

bool isWholeUtf8(std::string_view s)
{
    for (size_t i = 0; i < s.size();) {
        int n = eng::utf8CharLength(s, i);
        if (n == 1 && static_cast<unsigned char>(s[i]) >= 0x80)
            return false;
        i += size_t(n);
    }
    return true;
}

std::vector<std::string> linesOf(std::string_view text, float width)
{
    eng::TextBlock b;
    layoutText(text, FixedMeasure(), width, b);
    std::vector<std::string> out;
    for (size_t i = 0; i < b.lines.size(); ++i)
        out.emplace_back(b.line(text, i));
    return out;
}

TEST(TextLayout, BreaksAtSpacesNewlinesAndInsideLongWords)
{
    struct Case {
        const char* text;
        float width;
        std::vector<std::string> lines;
    };
    const Case cases[] = {
        {"hello world", 60, {"hello", "world"}},
        {"hello world", 0, {"hello world"}},
        {"hello world", 110, {"hello world"}},
        {"one\ntwo\r\n\nthree", 0, {"one", "two", "", "three"}},
        {"Привет мир", 60, {"Привет", "мир"}},
        {"Длинноеслово", 50, {"Длинн", "оесло", "во"}},
        {"a  b   ", 40, {"a  b"}}, // inner spaces kept, trailing ones dropped
        {"a  b", 30, {"a", "b"}},
        {"ab cd ef", 55, {"ab cd", "ef"}},
        {"ab cd ef", 45, {"ab", "cd", "ef"}},
        {"Я", 5, {"Я"}}, // a line holds at least one character
        {"", 100, {}},
    };
    for (const Case& c : cases)
        EXPECT_EQ(linesOf(c.text, c.width), c.lines) << c.text << " in " << c.width;

    eng::TextBlock b;
    layoutText("ab cd ef", FixedMeasure(), 55, b);
    EXPECT_EQ(b.width, 50);
    EXPECT_EQ(b.height, 24);
}

TEST(TextLayout, InvalidBytesBreakLikeSingleCharacters)
{
    // A stray continuation byte and a truncated sequence: never read past the end.
    std::string text = "ab\x80\xD0";
    EXPECT_EQ(linesOf(text, 20).size(), 2u);
    EXPECT_EQ(eng::utf8CharLength(text, 3), 1);
}

class TextWithFont : public ::testing::Test {
protected:
    void SetUp() override
    {
        uitest::setScreen(w, 1280, 720);
        std::string error;
        font = w.engine().assets().load<eng::Font>("fonts/DejaVuSans.ttf", error);
        ASSERT_TRUE(font) << error << " (build the assets target first)";
    }
    test::TestWorld w;
    eng::Asset<eng::Font> font;
};

TEST_F(TextWithFont, CyrillicWrapsToTheRectangleWithWholeCharacters)
{
    ASSERT_TRUE(w.load(
        R"({ "version": 1, "objects": [ { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Say", "components": [ { "type": "UiRect", "sizeDelta": [200, 300] },
        { "type": "Text", "font": "fonts/DejaVuSans.ttf", "fontSize": 20,
          "text": "Съешь же ещё этих мягких французских булок, да выпей чаю. Quick brown fox." } ] } ] } ] })"));
    w.step(1);
    auto* text = w.find("/Canvas/Say")->getComponent<eng::Text>();
    const eng::TextBlock& block = text->lines();
    ASSERT_GE(block.lines.size(), 3u);
    for (size_t i = 0; i < block.lines.size(); ++i) {
        std::string_view line = text->lineText(i);
        EXPECT_TRUE(isWholeUtf8(line)) << line;
        EXPECT_GT(block.lines[i].width, 0) << line;
        EXPECT_LE(block.lines[i].width, 200) << line;
    }
    eng::Vec2 size = text->preferredSize();
    EXPECT_GT(size.x, 100);
    EXPECT_LE(size.x, 200);
    EXPECT_GT(size.y, 3 * 20 * 0.9f);

    // On a screen twice as large the text is laid out at twice the pixel size, in the same lines.
    size_t lineCount = block.lines.size();
    uitest::setScreen(w, 2560, 1440);
    w.step(1);
    EXPECT_EQ(text->pixelSize(), 40);
    EXPECT_EQ(text->lines().lines.size(), lineCount);
}

TEST_F(TextWithFont, GlyphsArePlacedAgainOnlyWhenTheTextChangesAndNeverMakeATexture)
{
    ASSERT_TRUE(w.load(
        R"({ "version": 1, "objects": [ { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
      { "name": "Timer", "components": [ { "type": "UiRect", "sizeDelta": [300, 40] },
        { "type": "Text", "fontSize": 24, "text": "00:00" } ] },
      { "name": "Other", "components": [ { "type": "UiRect", "sizeDelta": [300, 40] },
        { "type": "Text", "fontSize": 24, "text": "0:10" } ] } ] } ] })"));
    w.step(1);
    auto* text = w.find("/Canvas/Timer")->getComponent<eng::Text>();
    auto* other = w.find("/Canvas/Other")->getComponent<eng::Text>();
    ASSERT_TRUE(text->updateGlyphs()); // no font named: the default font
    EXPECT_TRUE(text->updateGlyphs());
    ASSERT_TRUE(other->updateGlyphs());
    EXPECT_EQ(text->placeCount(), 1);
    const eng::GlyphAtlas* atlas = text->atlas();
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(other->atlas(), atlas) << "one atlas for the font at one size";
    const eng::Texture& tex = atlas->texture();
    // Some pixel carries ink.
    bool ink = false;
    for (int y = 0; y < tex.height() && !ink; ++y)
        for (int x = 0; x < tex.width() && !ink; ++x)
            ink = (tex.pixel(x, y) & 0xFF) > 128;
    EXPECT_TRUE(ink);

    text->color = eng::Color{1, 0, 0, 1};
    text->updateGlyphs();
    EXPECT_EQ(text->placeCount(), 1); // a colour change re-tints only
    const uint64_t version = tex.version();
    const int glyphs = atlas->glyphCount();
    text->text = "01:00"; // only characters the atlas holds already
    text->updateGlyphs();
    EXPECT_EQ(text->placeCount(), 2);
    EXPECT_EQ(tex.version(), version) << "a changed text moves quads, it makes no texture";
    EXPECT_EQ(atlas->glyphCount(), glyphs);
}

TEST(FontAsset, ABrokenFontFileIsOneLine)
{
    std::string error;
    auto f =
        eng::Font::fromBytes({'n', 'o', 't', ' ', 'a', ' ', 'f', 'o', 'n', 't'}, "fonts/Broken.ttf", error);
    EXPECT_EQ(f, nullptr);
    EXPECT_EQ(error.rfind("fonts/Broken.ttf: not a font file", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos);
}

} // namespace
