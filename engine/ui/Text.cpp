/*
 * Lays out a string, renders it to a texture and draws that texture aligned in the graphic's
 * rectangle. Drawing asks updateTexture for the picture, which asks lines for the layout; each
 * step keeps its result until its inputs change. A new layout marks the texture stale, while a new
 * alignment only renders again. Colour is applied at draw time, so tinting costs no rendering.
 */
#include "engine/ui/Text.h"

#include "engine/core/Scene.h"
#include "engine/render/SpriteBatch.h"
#include "engine/render/Texture.h"
#include "engine/ui/TextRaster.h"
#include "engine/ui/UiSystem.h"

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
    // These four values are all the layout depends on. Without wrapping the width counts as 0, so
    // resizing the rectangle causes no new layout.
    if (f == laidOutFont_ && px == laidOutPixels_ && width == laidOutWidth_ && text == laidOutText_)
        return block_;
    laidOutFont_ = f;
    laidOutPixels_ = px;
    laidOutWidth_ = width;
    laidOutText_ = text;
    textureStale_ = true;
    TTF_Font* ttf = f ? f->atSize(px) : nullptr;
    // The inputs are already recorded, so a font that fails gives an empty block until one of them
    // changes.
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

bool Text::updateTexture()
{
    const TextBlock& b = lines();
    if (b.lines.empty() || b.width <= 0)
        return false;
    // A failed render leaves no texture, so the next call tries again even though the stale flag
    // is cleared.
    if (!textureStale_ && renderedAnchor_ == alignment && texture_)
        return true;
    textureStale_ = false;
    renderedAnchor_ = alignment;
    TextImage image;
    // Lines exist only after atSize succeeded in lines(), so laidOutFont_ is set here. Horizontal
    // alignment is passed on because it becomes part of the picture.
    if (!rasterizeText(laidOutFont_->atSize(laidOutPixels_), laidOutText_, b, alignX(), image)) {
        texture_.reset();
        return false;
    }
    // Reuses the texture object when there is one and replaces its size and pixels.
    if (texture_)
        texture_->setPixels(image.width, image.height, std::move(image.rgba));
    else
        texture_ = std::make_shared<Texture>(image.width, image.height, std::move(image.rgba));
    ++renderCount_;
    return true;
}

void Text::draw(SpriteBatch& batch)
{
    Color c = drawColor();
    if (c.a <= 0 || !updateTexture())
        return;
    const Rect& r = screenRect();
    float w = float(texture_->width()), h = float(texture_->height());
    // Rounded to whole pixels so the text is not blurred by falling between them. Text larger than
    // the rectangle extends past it on the side away from its alignment.
    float x = std::round(r.x + (r.w - w) * alignX());
    float y = std::round(r.y + (r.h - h) * alignY());
    batch.drawRect(*texture_, Rect{x, y, w, h}, UvRect{}, c);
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
