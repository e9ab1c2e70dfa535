/*
 * Draws a UI picture into a sprite batch, using the rectangle, pixel scale and tinted colour that
 * Graphic holds. Without a usable sprite it fills the rectangle; otherwise it draws nine slices,
 * or one quad that is stretched, fitted or scaled by a whole number. The layout must have stored
 * the rectangle before drawing.
 */
#include "engine/ui/Image.h"

#include "engine/render/Texture.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// Whole pixels, so that pixel art stays crisp.
Rect snapped(const Rect& r)
{
    // Edges are rounded, not the size, so rectangles sharing an edge still meet. With x 10.4 and
    // width 5.2 the edges become 10 and 16, giving a width of 6.
    float x0 = std::round(r.x), y0 = std::round(r.y);
    float x1 = std::round(r.right()), y1 = std::round(r.top());
    return Rect{x0, y0, x1 - x0, y1 - y0};
}

} // namespace

void Image::draw(SpriteBatch& batch)
{
    Rect r = screenRect();
    Color c = drawColor();
    if (r.w <= 0 || r.h <= 0 || c.a <= 0)
        return;
    const Sprite* s = activeSprite();
    if (!s || !s->texture || s->w <= 0 || s->h <= 0) {
        batch.fillRect(snapped(r), c);
        return;
    }
    // A sliced image with no border has nothing to keep unstretched and goes on to the single-quad
    // path.
    if (type == ImageType::Sliced && !border.isZero()) {
        drawSliced(batch, *s, r, c);
        return;
    }
    // Takes precedence over preserveAspect. A 16x16 sprite in a 50x70 rectangle fits 3.125 times,
    // so it is drawn at 48x48, offset by 1 and 11. A sprite larger than the rectangle stays at
    // scale 1 and extends past it.
    if (pixelPerfect) {
        const float fit = std::min(r.w / float(s->w), r.h / float(s->h));
        const float scale = std::max(1.0f, std::floor(fit));
        const float w = float(s->w) * scale, h = float(s->h) * scale;
        r = Rect{std::round(r.x + (r.w - w) * 0.5f), std::round(r.y + (r.h - h) * 0.5f), w, h};
    } else if (preserveAspect) {
        float aspect = float(s->w) / float(s->h);
        // The tighter side decides: a square sprite in a 200x100 rectangle becomes 100x100, moved
        // in by 50.
        float w = std::min(r.w, r.h * aspect);
        float h = w / aspect;
        r = Rect{r.x + (r.w - w) * 0.5f, r.y + (r.h - h) * 0.5f, w, h};
    }
    batch.drawRect(*s->texture, snapped(r), s->uv(), c);
}

void Image::drawSliced(SpriteBatch& batch, const Sprite& s, const Rect& r, Color c) const
{
    const float tw = float(s.texture->width()), th = float(s.texture->height());
    const float px = borderScale * pixelScale();
    // Screen edges and texture edges of the three columns and rows; borders shrink to fit.
    float left = border.left * px, right = border.right * px, bottom = border.bottom * px,
          top = border.top * px;
    // Borders of 20 and 10 in a width of 20 are scaled by 2/3 and fill it exactly, leaving no
    // middle column.
    float fitX = left + right > r.w && left + right > 0 ? r.w / (left + right) : 1.0f;
    float fitY = bottom + top > r.h && bottom + top > 0 ? r.h / (bottom + top) : 1.0f;
    float xs[4] = {r.x, r.x + left * fitX, r.right() - right * fitX, r.right()};
    float ys[4] = {r.y, r.y + bottom * fitY, r.top() - top * fitY, r.top()};
    // Neighbouring cells share these rounded edges, so no gap or overlap opens between them.
    for (float& x : xs)
        x = std::round(x);
    for (float& y : ys)
        y = std::round(y);
    float us[4] = {float(s.x), float(s.x) + border.left, float(s.x + s.w) - border.right, float(s.x + s.w)};
    // Texture rows count from the top: the bottom edge of the sprite is its last row.
    float vs[4] = {float(s.y + s.h), float(s.y + s.h) - border.bottom, float(s.y) + border.top, float(s.y)};
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col) {
            Rect cell{xs[col], ys[row], xs[col + 1] - xs[col], ys[row + 1] - ys[row]};
            // Drops slices without area, such as a column with a zero border or a squeezed-out
            // middle.
            if (cell.w <= 0 || cell.h <= 0)
                continue;
            UvRect uv{us[col] / tw, vs[row] / th, us[col + 1] / tw, vs[row + 1] / th};
            batch.drawRect(*s.texture, cell, uv, c);
        }
}

void Image::describe(TypeBuilder<Image>& t)
{
    t.inherit<Graphic>();
    t.field("sprite", &Image::sprite);
    t.field("imageType", &Image::type);
    t.field("border", &Image::border);
    t.field("borderScale", &Image::borderScale);
    t.field("preserveAspect", &Image::preserveAspect);
    t.field("pixelPerfect", &Image::pixelPerfect);
}

} // namespace eng
