/*
 * Turns a sprite and its object's transform into one tinted quad for the batch. The corners are
 * built in local space, mirrored about the pivot, moved to world space, tested against the
 * camera's view and then shifted onto the pixel grid. drawOrder() checks for a texture and draw()
 * does not, so draw() relies on drawOrder() having returned true.
 */
#include "engine/render/SpriteRenderer.h"

#include "engine/core/Object.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteBatch.h"

#include <algorithm>
#include <cmath>

namespace eng {

void SpriteRenderer::describe(TypeBuilder<SpriteRenderer>& t)
{
    t.field("sprite", &SpriteRenderer::sprite);
    t.field("flipX", &SpriteRenderer::flipX);
    t.field("flipY", &SpriteRenderer::flipY);
    t.field("color", &SpriteRenderer::color);
    t.property<std::string>(
        "sortingLayer", [](const SpriteRenderer& r) { return r.sortingLayer(); },
        [](SpriteRenderer& r, const std::string& name) { r.setSortingLayer(name); });
    t.field("orderInLayer", &SpriteRenderer::orderInLayer);
    t.field("materialColor", &SpriteRenderer::materialColor);
}

Color SpriteRenderer::finalColor() const
{
    return Color{color.r * materialColor.r, color.g * materialColor.g, color.b * materialColor.b,
                 color.a * materialColor.a};
}

bool SpriteRenderer::worldCorners(Vec2 (&out)[4]) const
{
    if (!sprite)
        return false;
    Rect b = sprite->localBounds();
    // Mirrors the box about the pivot at x = 0, not about its own middle: a box from -1 to 2 (x =
    // -1, w = 3) becomes one from -2 to 1.
    if (flipX)
        b.x = -b.x - b.w;
    if (flipY)
        b.y = -b.y - b.h;
    const glm::mat4 m = object().localToWorld();
    const Vec2 local[4] = {{b.x, b.y}, {b.right(), b.y}, {b.right(), b.top()}, {b.x, b.top()}};
    for (int i = 0; i < 4; ++i)
        out[i] = Vec2(m * glm::vec4(local[i], 0, 1));
    return true;
}

bool SpriteRenderer::drawOrder(const SortingLayers& layers, DrawOrder& out)
{
    if (!sprite || !sprite->texture)
        return false;
    fillOrder(layers, orderInLayer, "SpriteRenderer", out);
    return true;
}

void SpriteRenderer::draw(SpriteBatch& batch, const CameraView& view)
{
    Vec2 c[4];
    if (!worldCorners(c))
        return;
    Rect shown = view.worldBounds();
    float minX = std::min({c[0].x, c[1].x, c[2].x, c[3].x}),
          maxX = std::max({c[0].x, c[1].x, c[2].x, c[3].x});
    float minY = std::min({c[0].y, c[1].y, c[2].y, c[3].y}),
          maxY = std::max({c[0].y, c[1].y, c[2].y, c[3].y});
    // A turned quad is tested by its bounding box, so one near a corner of the view can pass
    // without being visible.
    if (maxX < shown.x || minX > shown.right() || maxY < shown.y || minY > shown.top())
        return;
    // Whole-pixel placement: move the picture so its first corner sits on a screen pixel.
    Vec2 delta = view.snapToPixel(c[0]) - c[0];
    // One shift for all four corners keeps the size and angle; snapping them singly could distort
    // a turned picture.
    for (Vec2& p : c)
        p += delta;
    batch.drawQuad(*sprite->texture, c, sprite->uv(flipX, flipY), finalColor());
}

} // namespace eng
