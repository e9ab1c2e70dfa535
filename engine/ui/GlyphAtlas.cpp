#include "engine/ui/GlyphAtlas.h"

#include "engine/render/Texture.h"
#include "engine/ui/TextLayout.h"

#include <SDL_ttf.h>
#include <algorithm>

namespace eng {
namespace {

constexpr int kPadding = 1;    // empty pixels between glyphs, so nearest sampling never bleeds
constexpr int kMaxSide = 4096; // a texture every GL ES 3.0 device takes

} // namespace

uint32_t nextCodepoint(std::string_view s, size_t& i)
{
    const int n = utf8CharLength(s, i);
    const auto byte = [&](size_t k) { return uint32_t(static_cast<unsigned char>(s[k])); };
    uint32_t c = byte(i);
    if (n == 1) {
        ++i;
        return c < 0x80 ? c : 0xFFFD;
    }
    c &= 0xFFu >> (n + 1);
    for (int k = 1; k < n; ++k)
        c = (c << 6) | (byte(i + size_t(k)) & 0x3F);
    i += size_t(n);
    return c;
}

GlyphAtlas::GlyphAtlas(TTF_Font* font) : font_(font), ascent_(font ? TTF_FontAscent(font) : 0)
{
    // Wide enough for a few of the largest glyphs on a row.
    const int lineHeight = font ? TTF_FontHeight(font) : 0;
    while (width_ < lineHeight * 4 && width_ < kMaxSide)
        width_ *= 2;
    height_ = std::min(kMaxSide, std::max(height_, lineHeight * 2));
    pixels_.assign(size_t(width_) * size_t(height_) * 4, 0);
    for (size_t i = 0; i < pixels_.size(); i += 4)
        pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = 255;
    texture_ = std::make_shared<Texture>(width_, height_, pixels_);
}

GlyphAtlas::~GlyphAtlas() = default;

const Glyph& GlyphAtlas::glyph(uint32_t codepoint)
{
    auto it = glyphs_.find(codepoint);
    if (it != glyphs_.end())
        return it->second;
    return glyphs_.emplace(codepoint, render(codepoint)).first->second;
}

int GlyphAtlas::kerning(uint32_t previous, uint32_t codepoint) const
{
    return font_ ? TTF_GetFontKerningSizeGlyphs32(font_, previous, codepoint) : 0;
}

bool GlyphAtlas::place(int w, int h, int& x, int& y)
{
    if (w + kPadding > width_)
        return false;
    if (shelfX_ + w + kPadding > width_) {
        shelfY_ += shelfH_;
        shelfX_ = 0;
        shelfH_ = 0;
    }
    while (shelfY_ + h + kPadding > height_) {
        if (height_ * 2 > kMaxSide)
            return false;
        // Rows are added below: the glyphs already placed keep their pixels.
        height_ *= 2;
        const size_t old = pixels_.size();
        pixels_.resize(size_t(width_) * size_t(height_) * 4, 0);
        for (size_t i = old; i < pixels_.size(); i += 4)
            pixels_[i] = pixels_[i + 1] = pixels_[i + 2] = 255;
    }
    x = shelfX_;
    y = shelfY_;
    shelfX_ += w + kPadding;
    shelfH_ = std::max(shelfH_, h + kPadding);
    return true;
}

Glyph GlyphAtlas::render(uint32_t codepoint)
{
    Glyph g;
    if (!font_)
        return g;
    int minx = 0, maxx = 0, miny = 0, maxy = 0, advance = 0;
    if (TTF_GlyphMetrics32(font_, codepoint, &minx, &maxx, &miny, &maxy, &advance) == 0)
        g.advance = advance;
    SDL_Surface* s = TTF_RenderGlyph32_Blended(font_, codepoint, SDL_Color{255, 255, 255, 255});
    if (!s)
        return g;
    SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                            ? s
                            : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    if (argb) {
        SDL_LockSurface(argb);
        const auto alpha = [&](int x, int y) {
            const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) +
                                                                y * argb->pitch);
            return uint8_t(row[x] >> 24);
        };
        // The ink's bounds: only they go into the atlas (and are filled when drawn).
        int x0 = argb->w, y0 = argb->h, x1 = -1, y1 = -1;
        for (int y = 0; y < argb->h; ++y)
            for (int x = 0; x < argb->w; ++x)
                if (alpha(x, y)) {
                    x0 = std::min(x0, x);
                    x1 = std::max(x1, x);
                    y0 = std::min(y0, y);
                    y1 = std::max(y1, y);
                }
        int ax = 0, ay = 0;
        if (x1 >= x0 && place(x1 - x0 + 1, y1 - y0 + 1, ax, ay)) {
            g.x = ax;
            g.y = ay;
            g.w = x1 - x0 + 1;
            g.h = y1 - y0 + 1;
            // The one-glyph picture starts at the ink's left edge when it reaches left of the pen
            // and at the pen otherwise; its rows start at the line's top unless the ink rises above.
            g.left = x0 + std::min(minx, 0);
            g.top = y0 - std::max(0, maxy - ascent_);
            for (int y = 0; y < g.h; ++y)
                for (int x = 0; x < g.w; ++x)
                    pixels_[(size_t(ay + y) * size_t(width_) + size_t(ax + x)) * 4 + 3] =
                        alpha(x0 + x, y0 + y);
            dirty_ = true;
        }
        SDL_UnlockSurface(argb);
        if (argb != s)
            SDL_FreeSurface(argb);
    }
    SDL_FreeSurface(s);
    return g;
}

void GlyphAtlas::commit()
{
    if (!dirty_)
        return;
    dirty_ = false;
    texture_->setPixels(width_, height_, pixels_.data());
}

} // namespace eng
