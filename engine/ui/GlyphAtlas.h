#pragma once
// The glyphs of one font at one pixel size, drawn once each with SDL_ttf and packed into one white
// RGBA texture (alpha carries the ink; the text's colour tints it when drawn), so every text of that
// font and size is quads of one texture and a changed text only moves quads. Glyphs are added on
// first use; the texture grows downwards when full (places already given stay valid, in pixels).
// CPU only; the texture reaches GL when drawn. Use from the main thread only.
#include <cstdint>
#include <memory>
#include <string_view>
#include <unordered_map>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace eng {

class Texture;

struct Glyph {
    // Where the ink lies in the texture (pixels from its top left; w or h 0 for a blank glyph).
    int x = 0, y = 0, w = 0, h = 0;
    // Where it is drawn: from the pen's position across, from the line's top down.
    int left = 0, top = 0;
    int advance = 0;
};

class GlyphAtlas {
public:
    explicit GlyphAtlas(TTF_Font* font);
    ~GlyphAtlas();
    GlyphAtlas(const GlyphAtlas&) = delete;
    GlyphAtlas& operator=(const GlyphAtlas&) = delete;

    // The glyph of `codepoint`, drawn into the atlas the first time it is asked for.
    const Glyph& glyph(uint32_t codepoint);
    // Pixels to add between two neighbouring characters.
    int kerning(uint32_t previous, uint32_t codepoint) const;
    // Sends the glyphs added since the last call to the texture (one copy for a batch of new glyphs).
    void commit();
    // The texture holding every glyph so far (its size may grow as glyphs are added).
    const Texture& texture() const { return *texture_; }
    int width() const { return width_; }
    int height() const { return height_; }
    int glyphCount() const { return int(glyphs_.size()); }

private:
    Glyph render(uint32_t codepoint);
    bool place(int w, int h, int& x, int& y);

    TTF_Font* font_;
    int ascent_ = 0;
    std::unordered_map<uint32_t, Glyph> glyphs_;
    int width_ = 256, height_ = 64;
    std::vector<uint8_t> pixels_;
    int shelfX_ = 0, shelfY_ = 0, shelfH_ = 0;
    bool dirty_ = false;
    std::shared_ptr<Texture> texture_;
};

// The next character of `s` from byte `i` (advanced past it); an invalid byte reads as U+FFFD, as
// the font library draws it.
uint32_t nextCodepoint(std::string_view s, size_t& i);

} // namespace eng
