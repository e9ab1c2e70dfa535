#include "engine/ui/Text.h"

#include "engine/core/Scene.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture.h"
#include "engine/ui/UiSystem.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>

namespace eng {

const Font* Text::activeFont() const
{
    if (font)
        return font.get();
    // May be null when the scene has no UiSystem or that has no default font; callers must allow
    // for it.
    UiSystem* ui = scene().system<UiSystem>();
    return ui ? ui->defaultFont() : nullptr;
}

int Text::pixelSize() const
{
    // A size of 20 at scale 1.5 gives 30 pixels, which a pixel font with a grid of 16 lowers to
    // 16.
    int px = int(std::lround(float(fontSize) * pixelScale()));
    if (const Font* f = activeFont())
        px = f->snapSize(px);
    return px < 1 ? 1 : px;
}

const TextBlock& Text::lines()
{
    const Font* f = activeFont();
    const int px = pixelSize();
    const float width = wrap ? screenRect().w : 0.0f;
    if (f == laidOutFont_ && px == laidOutPixels_ && width == laidOutWidth_ && text == laidOutText_)
        return block_;
    laidOutFont_ = f;
    laidOutPixels_ = px;
    laidOutWidth_ = width;
    laidOutText_ = text;
    glyphsStale_ = true;
    TTF_Font* ttf = f ? f->atSize(px) : nullptr;
    if (!ttf) {
        block_.lines.clear();
        block_.width = block_.height = 0;
        return block_;
    }
    // A wrapping width below one pixel (an empty rectangle) would break after every character.
    layoutText(laidOutText_, FontMeasure(ttf), width >= 1 ? width : 0.0f, block_);
    return block_;
}

Vec2 Text::preferredSize()
{
    const TextBlock& b = lines();
    // The block is measured in screen pixels; dividing by the scale gives canvas units. A scale of
    // zero or less counts as 1.
    float s = pixelScale() > 0 ? pixelScale() : 1.0f;
    return Vec2(b.width, b.height) / s;
}

float Text::alignX() const
{
    switch (alignment) {
    case TextAnchor::UpperLeft:
    case TextAnchor::MiddleLeft:
    case TextAnchor::LowerLeft:
        return 0.0f;
    case TextAnchor::UpperCenter:
    case TextAnchor::MiddleCenter:
    case TextAnchor::LowerCenter:
        return 0.5f;
    // The right-hand column remains.
    default:
        return 1.0f;
    }
}

float Text::alignY() const
{
    switch (alignment) {
    case TextAnchor::UpperLeft:
    case TextAnchor::UpperCenter:
    case TextAnchor::UpperRight:
        // The origin is at the bottom left, so 1 means the top.
        return 1.0f;
    case TextAnchor::MiddleLeft:
    case TextAnchor::MiddleCenter:
    case TextAnchor::MiddleRight:
        return 0.5f;
    default:
        return 0.0f;
    }
}

bool Text::updateGlyphs()
{
    const TextBlock& b = lines();
    if (b.lines.empty() || b.width <= 0)
        return false;
    if (!glyphsStale_ && renderedAnchor_ == alignment)
        return atlas_ != nullptr;
    glyphsStale_ = false;
    renderedAnchor_ = alignment;
    quads_.clear();
    atlas_ = laidOutFont_ ? laidOutFont_->atlas(laidOutPixels_) : nullptr;
    TTF_Font* ttf = laidOutFont_ ? laidOutFont_->atSize(laidOutPixels_) : nullptr;
    if (!atlas_ || !ttf)
        return false;
    ++placeCount_;
    const int skip = TTF_FontLineSkip(ttf);
    blockWidth_ = int(std::ceil(b.width));
    blockHeight_ = int(b.lines.size() - 1) * skip + TTF_FontHeight(ttf);
    for (size_t li = 0; li < b.lines.size(); ++li) {
        const std::string_view line = b.line(laidOutText_, li);
        // Each line sits across the block as the alignment says; the glyphs follow the pen, and the
        // line's left edge is its leftmost ink when that reaches left of the first pen position.
        const int lineX = std::max(0, int(std::lround((b.width - b.lines[li].width) * alignX())));
        const int lineY = int(li) * skip;
        const size_t first = quads_.size();
        int pen = 0, minX = 0;
        uint32_t previous = 0;
        for (size_t i = 0; i < line.size();) {
            const uint32_t c = nextCodepoint(line, i);
            if (previous)
                pen += atlas_->kerning(previous, c);
            previous = c;
            const Glyph& g = atlas_->glyph(c);
            if (g.w > 0 && g.h > 0) {
                quads_.push_back(GlyphQuad{pen + g.left, lineY + g.top, &g});
                minX = std::min(minX, pen + g.left);
            }
            pen += g.advance;
        }
        for (size_t q = first; q < quads_.size(); ++q)
            quads_[q].x += lineX - minX;
    }
    atlas_->commit();
    return true;
}

void Text::draw(SpriteBatch& batch)
{
    Color c = drawColor();
    if (c.a <= 0 || !updateGlyphs())
        return;
    const Rect& r = screenRect();
    // The block's top left on the screen (y up), on whole pixels.
    const float x = std::round(r.x + (r.w - float(blockWidth_)) * alignX());
    const float top = std::round(r.y + (r.h - float(blockHeight_)) * alignY()) + float(blockHeight_);
    const Texture& t = atlas_->texture();
    const float tw = float(t.width()), th = float(t.height());
    for (const GlyphQuad& q : quads_) {
        const Glyph& g = *q.glyph;
        // The glyphs of the block's own picture stayed inside it; so do the quads.
        const int x0 = std::max(q.x, 0), x1 = std::min(q.x + g.w, blockWidth_);
        const int y0 = std::max(q.y, 0), y1 = std::min(q.y + g.h, blockHeight_);
        if (x1 <= x0 || y1 <= y0)
            continue;
        const float u0 = float(g.x + x0 - q.x) / tw, u1 = float(g.x + x1 - q.x) / tw;
        const float v0 = float(g.y + y1 - q.y) / th, v1 = float(g.y + y0 - q.y) / th;
        batch.drawRect(t, Rect{x + float(x0), top - float(y1), float(x1 - x0), float(y1 - y0)},
                       UvRect{u0, v0, u1, v1}, c);
    }
}

void Text::describe(TypeBuilder<Text>& t)
{
    t.inherit<Graphic>();
    t.field("text", &Text::text);
    t.field("font", &Text::font);
    t.field("fontSize", &Text::fontSize);
    t.field("alignment", &Text::alignment);
    t.field("wrap", &Text::wrap);
    t.method("setText", &Text::setText);
}

} // namespace eng
