/*
 * Turns a camera's viewport and size into a picture rectangle and converts points between world
 * and screen. A viewport function first gives whole-pixel bounds, then make() narrows them for
 * pixel-perfect drawing and stores the result. The conversions all derive their scale from the
 * stored viewport height and half height, so they agree with each other.
 */
#include "engine/render/CameraView.h"

#include <algorithm>
#include <cmath>
#include <glm/gtc/matrix_transform.hpp>

namespace eng {

Rect viewportFromFractions(const Rect& f, int screenW, int screenH)
{
    float x0 = std::clamp(f.x, 0.0f, 1.0f), x1 = std::clamp(f.x + f.w, 0.0f, 1.0f);
    float y0 = std::clamp(f.y, 0.0f, 1.0f), y1 = std::clamp(f.y + f.h, 0.0f, 1.0f);
    // Edges are rounded, not sizes, so neighbours stay flush: on 1281 pixels, two halves become 0
    // to 641 and 641 to 1281.
    float px0 = std::round(x0 * float(screenW)), px1 = std::round(x1 * float(screenW));
    float py0 = std::round(y0 * float(screenH)), py1 = std::round(y1 * float(screenH));
    return Rect{px0, py0, std::max(0.0f, px1 - px0), std::max(0.0f, py1 - py0)};
}

Rect viewportFromPixels(const Rect& p, int screenW, int screenH)
{
    float x0 = std::clamp(std::round(p.x), 0.0f, float(screenW));
    float y0 = std::clamp(std::round(p.y), 0.0f, float(screenH));
    float x1 = std::clamp(std::round(p.x + p.w), 0.0f, float(screenW));
    float y1 = std::clamp(std::round(p.y + p.h), 0.0f, float(screenH));
    return Rect{x0, y0, std::max(0.0f, x1 - x0), std::max(0.0f, y1 - y0)};
}

Rect pixelPerfectArea(const Rect& viewport, float artPixelsHigh, int* scale)
{
    // A 720 pixel viewport and 200 art pixels give 3.6, so k is 3, the picture 600 high and each
    // bar 60. The small addend keeps a quotient just under a whole number from losing a step.
    int k = artPixelsHigh > 0 ? int(std::floor(viewport.h / artPixelsHigh + 1e-4f)) : 0;
    if (scale)
        *scale = k;
    if (k < 1)
        return viewport;
    float h = std::min(viewport.h, std::round(artPixelsHigh * float(k)));
    float y = viewport.y + std::floor((viewport.h - h) * 0.5f);
    return Rect{viewport.x, y, viewport.w, h};
}

CameraView CameraView::make(const Rect& viewportPixels, Vec2 center, float orthographicSize,
                            bool pixelPerfect, float artPixelsPerUnit)
{
    CameraView v;
    v.fullViewport = viewportPixels;
    v.center = center;
    // A zero or negative size becomes a tiny positive one, since the scale divides by it.
    v.halfHeight = orthographicSize > 1e-4f ? orthographicSize : 1e-4f;
    v.viewport = pixelPerfect
                     ? pixelPerfectArea(viewportPixels, 2 * v.halfHeight * artPixelsPerUnit, &v.pixelScale)
                     : viewportPixels;
    return v;
}

Rect CameraView::worldBounds() const
{
    float hw = halfWidth();
    return Rect{center.x - hw, center.y - halfHeight, 2 * hw, 2 * halfHeight};
}

Vec2 CameraView::worldToScreen(Vec2 world) const
{
    float ppu = pixelsPerUnit();
    // One scale serves both axes because the half width comes from the aspect. With a 1280 × 720
    // viewport and half height 5 it is 72, so a point one unit right of centre lands 712 pixels
    // from the left edge.
    return Vec2(viewport.x + viewport.w * 0.5f + (world.x - center.x) * ppu,
                viewport.y + viewport.h * 0.5f + (world.y - center.y) * ppu);
}

Vec2 CameraView::screenToWorld(Vec2 screen) const
{
    float ppu = pixelsPerUnit();
    return Vec2(center.x + (screen.x - viewport.x - viewport.w * 0.5f) / ppu,
                center.y + (screen.y - viewport.y - viewport.h * 0.5f) / ppu);
}

Vec2 CameraView::snapToPixel(Vec2 world) const
{
    // Measured from the viewport's corner, which lies on whole pixels.
    Rect b = worldBounds();
    float ppu = pixelsPerUnit();
    // At 72 pixels per unit, 0.51 units from the corner is 36.72 pixels, which rounds to 37 and
    // returns as about 0.514 units.
    Vec2 s = (world - b.min()) * ppu;
    return b.min() + Vec2(std::round(s.x), std::round(s.y)) / ppu;
}

glm::mat4 CameraView::viewProjection() const
{
    Rect b = worldBounds();
    return glm::ortho(b.x, b.right(), b.y, b.top(), -1.0f, 1.0f);
}

} // namespace eng
