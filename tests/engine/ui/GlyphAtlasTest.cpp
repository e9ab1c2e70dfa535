// Texts drawn as glyph quads from a font's atlas: the quads, read back from the atlas, make the same
// pixels as the font library's own picture of each line, for the pixel font and an outline font, in
// Latin and Cyrillic, aligned left and centred.
#include "UiTestSupport.h"

#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture.h"
#include "engine/ui/Font.h"
#include "engine/ui/GlyphAtlas.h"
#include "engine/ui/Text.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <gtest/gtest.h>

namespace {

// The ink of what the batch draws, read back from the textures with nearest sampling (screen y up).
class InkBackend : public eng::BatchBackend {
public:
    InkBackend(int w, int h) : width(w), height(h), ink(size_t(w) * size_t(h), 0) {}
    void drawRuns(const glm::mat4&, std::span<const eng::SpriteVertex> v,
                  std::span<const eng::BatchRun> runs) override
    {
        for (const eng::BatchRun& r : runs)
            for (int q = r.firstQuad; q < r.firstQuad + r.quadCount; ++q) {
                const eng::SpriteVertex& a = v[size_t(q) * 4];
                const eng::SpriteVertex& b = v[size_t(q) * 4 + 2];
                ++quads;
                for (int y = int(a.position.y); y < int(b.position.y); ++y)
                    for (int x = int(a.position.x); x < int(b.position.x); ++x) {
                        float fx = (float(x) + 0.5f - a.position.x) / (b.position.x - a.position.x);
                        float fy = (float(y) + 0.5f - a.position.y) / (b.position.y - a.position.y);
                        float u = a.uv.x + (b.uv.x - a.uv.x) * fx, t = a.uv.y + (b.uv.y - a.uv.y) * fy;
                        int tx = int(std::floor(u * float(r.texture->width())));
                        int ty = int(std::floor(t * float(r.texture->height())));
                        uint8_t alpha = uint8_t(r.texture->pixel(tx, ty) & 0xFF);
                        uint8_t& dst = ink[size_t(height - 1 - y) * size_t(width) + size_t(x)];
                        dst = std::max(dst, alpha);
                    }
            }
    }
    int width, height, quads = 0;
    std::vector<uint8_t> ink; // rows from the top
};

struct Case {
    const char* font;
    int fontSize;
    const char* text;
    const char* alignment;
};

class GlyphQuads : public ::testing::TestWithParam<Case> {};

TEST_P(GlyphQuads, MakeTheFontLibrarysOwnPictureOfTheLines)
{
    const Case& c = GetParam();
    test::TestWorld w;
    uitest::setScreen(w, 1280, 720);
    ASSERT_TRUE(w.load(std::string(R"({ "version": 1, "objects": [ { "name": "Canvas", "components": [
      { "type": "Canvas" } ], "children": [ { "name": "Say", "components": [
        { "type": "UiRect", "sizeDelta": [1200, 600] },
        { "type": "Text", "font": ")") +
                       c.font + R"(", "fontSize": )" + std::to_string(c.fontSize) + R"(, "alignment": ")" +
                       c.alignment + R"(", "text": ")" + c.text + R"(" } ] } ] } ] })"));
    w.step(1);
    auto* text = w.find("/Canvas/Say")->getComponent<eng::Text>();
    ASSERT_TRUE(text->updateGlyphs());
    TTF_Font* ttf = text->activeFont()->atSize(text->pixelSize());
    ASSERT_NE(ttf, nullptr);

    // The font library's picture of the block, each line across the block as the alignment says.
    const eng::TextBlock& block = text->lines();
    const float alignX = std::string_view(c.alignment) == "upperLeft" ? 0.0f : 0.5f;
    const int bw = int(std::ceil(block.width));
    const int skip = TTF_FontLineSkip(ttf);
    const int bh = int(block.lines.size() - 1) * skip + TTF_FontHeight(ttf);
    std::vector<uint8_t> want(size_t(bw) * size_t(bh), 0);
    for (size_t li = 0; li < block.lines.size(); ++li) {
        std::string line(text->lineText(li));
        SDL_Surface* s = TTF_RenderUTF8_Blended(ttf, line.c_str(), SDL_Color{255, 255, 255, 255});
        ASSERT_NE(s, nullptr);
        SDL_Surface* argb = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        const int x0 = std::max(0, int(std::lround((block.width - float(argb->w)) * alignX)));
        for (int y = 0; y < argb->h && int(li) * skip + y < bh; ++y)
            for (int x = 0; x < argb->w && x0 + x < bw; ++x) {
                auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                              y * argb->pitch);
                uint8_t& dst = want[size_t(int(li) * skip + y) * size_t(bw) + size_t(x0 + x)];
                dst = std::max(dst, uint8_t(row[x] >> 24));
            }
        SDL_FreeSurface(argb);
        SDL_FreeSurface(s);
    }

    InkBackend backend(1280, 720);
    eng::SpriteBatch batch(&backend);
    batch.begin(glm::mat4(1.0f));
    text->draw(batch);
    batch.end();
    EXPECT_EQ(backend.quads, text->glyphQuadCount());

    // Where the block lands on the screen: on whole pixels, placed by the alignment in the rectangle.
    const eng::Rect& r = text->screenRect();
    const int left = int(std::round(r.x + (r.w - float(bw)) * alignX));
    const int top = 720 - (int(std::round(r.y + r.h - float(bh))) + bh);
    int differ = 0, inked = 0;
    for (int y = 0; y < 720; ++y)
        for (int x = 0; x < 1280; ++x) {
            const int bx = x - left, by = y - top;
            const bool inside = bx >= 0 && by >= 0 && bx < bw && by < bh;
            const uint8_t expected = inside ? want[size_t(by) * size_t(bw) + size_t(bx)] : 0;
            const uint8_t got = backend.ink[size_t(y) * 1280 + size_t(x)];
            inked += expected > 0;
            differ += expected != got;
        }
    EXPECT_GT(inked, 50);
    EXPECT_EQ(differ, 0) << "of " << inked << " inked pixels";
}

INSTANTIATE_TEST_SUITE_P(
    Fonts, GlyphQuads,
    ::testing::Values(Case{"fonts/pixel.json", 16, "Пауза 12:34 — Jump!", "upperLeft"},
                      Case{"fonts/pixel.json", 32, "Продолжить\\nНастройки, quit?", "upperCenter"},
                      Case{"fonts/DejaVuSans.ttf", 14, "Quick brown fox, AVATAR Wave", "upperLeft"},
                      Case{"fonts/DejaVuSans.ttf", 24, "Съешь же ещё\\nэтих мягких булок", "upperCenter"}));

TEST(GlyphAtlas, GrowsDownwardsAndKeepsTheGlyphsAlreadyPlaced)
{
    std::string error;
    test::TestWorld w;
    eng::Asset<eng::Font> font = w.engine().assets().load<eng::Font>("fonts/DejaVuSans.ttf", error);
    ASSERT_TRUE(font) << error;
    eng::GlyphAtlas* atlas = font->atlas(40);
    ASSERT_NE(atlas, nullptr);
    EXPECT_EQ(font->atlas(40), atlas);
    const eng::Glyph a = atlas->glyph('A');
    atlas->commit();
    const int height = atlas->height();
    std::vector<uint32_t> before;
    for (int y = a.y; y < a.y + a.h; ++y)
        for (int x = a.x; x < a.x + a.w; ++x)
            before.push_back(atlas->texture().pixel(x, y));
    for (uint32_t c = 0x410; c < 0x450; ++c) // the Cyrillic alphabet, more than the first rows hold
        atlas->glyph(c);
    atlas->commit();
    EXPECT_GT(atlas->height(), height);
    EXPECT_EQ(atlas->texture().height(), atlas->height());
    std::vector<uint32_t> after;
    for (int y = a.y; y < a.y + a.h; ++y)
        for (int x = a.x; x < a.x + a.w; ++x)
            after.push_back(atlas->texture().pixel(x, y));
    EXPECT_EQ(after, before);
    EXPECT_EQ(atlas->glyph('A').x, a.x);
}

TEST(GlyphAtlas, ReadsCharactersAndInvalidBytesLikeTheFontLibrary)
{
    const std::string s = "aЖ\xE2\x82\xAC\xF0\x9F\x99\x82\x80";
    std::vector<uint32_t> got;
    for (size_t i = 0; i < s.size();)
        got.push_back(eng::nextCodepoint(s, i));
    EXPECT_EQ(got, (std::vector<uint32_t>{'a', 0x416, 0x20AC, 0x1F642, 0xFFFD}));
}

} // namespace
