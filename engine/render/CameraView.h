#pragma once
// The maths of an orthographic 2D camera on a screen of a given size: where its picture lands on the
// screen (in whole pixels), which part of the world it shows, and conversions between the two.
// Screen coordinates are pixels with the origin at the bottom left of the screen.
#include "engine/core/Math.h"
#include "engine/render/Rect.h"

namespace eng {

// A fraction rectangle (0..1 of the screen, clamped) in whole pixels.
Rect viewportFromFractions(const Rect& fractions, int screenW, int screenH);
// A pixel rectangle clipped to the screen, in whole pixels.
Rect viewportFromPixels(const Rect& pixels, int screenW, int screenH);
// The part of `viewport` that shows `artPixelsHigh` art pixels at a whole number of screen pixels
// each, centred, with bars above and below; `scale` receives that number. When the viewport is
// lower than the art, the whole viewport is used and `scale` is 0 (the art is shrunk).
Rect pixelPerfectArea(const Rect& viewport, float artPixelsHigh, int* scale = nullptr);

struct CameraView {
    Rect viewport;        // pixels the picture covers (after letterboxing)
    Rect fullViewport;    // the camera's whole viewport rectangle (bars included)
    Vec2 center{0, 0};    // camera position, world units
    float halfHeight = 5; // orthographic size, world units
    int pixelScale = 0;   // screen pixels per art pixel when pixel-perfect, else 0

    // Builds the view; `artPixelsPerUnit` matters only when `pixelPerfect`.
    static CameraView make(const Rect& viewportPixels, Vec2 center, float orthographicSize, bool pixelPerfect,
                           float artPixelsPerUnit);

    float aspect() const { return viewport.h > 0 ? viewport.w / viewport.h : 1.0f; }
    float halfWidth() const { return halfHeight * aspect(); }
    // Screen pixels per world unit.
    float pixelsPerUnit() const { return halfHeight > 0 ? viewport.h / (2 * halfHeight) : 1.0f; }
    // The world area shown.
    Rect worldBounds() const;
    Vec2 worldToScreen(Vec2 world) const;
    Vec2 screenToWorld(Vec2 screen) const;
    // The nearest world point that lands on a whole screen pixel.
    Vec2 snapToPixel(Vec2 world) const;
    // World units to GL clip space.
    glm::mat4 viewProjection() const;
};

} // namespace eng
