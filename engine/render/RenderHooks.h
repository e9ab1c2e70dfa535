#pragma once
// How other modules put pictures into the frame (all registered with the scene's RenderSystem):
//  - Drawable: a picture sorted among the sprites by sorting layer, order in layer and depth
//    (sprite renderers, particle systems);
//  - RenderHook: extra quads for every camera after its sorted pictures (world coordinates);
//  - OverlayHook: screen-space drawing after all cameras (UI canvases), in screen pixels with the
//    origin at the bottom left of the screen.
// Registrations are not owned; remove them before the object dies (onDisable / onDestroy).
#include "engine/render/CameraView.h"

namespace eng {

class SpriteBatch;
class Camera;
class SortingLayers;

// Where a picture goes in the draw order: lower layers first, then lower orders, then farther (larger z).
struct DrawOrder {
    int layer = 0;
    int order = 0;
    float z = 0;
};

class Drawable {
public:
    virtual ~Drawable() = default;
    // Asked once per frame before sorting; false: nothing to draw this frame.
    virtual bool drawOrder(const SortingLayers& layers, DrawOrder& out) = 0;
    // Adds this picture's quads for a camera (the batch is open in world coordinates).
    virtual void draw(SpriteBatch& batch, const CameraView& view) = 0;
    // The part of the view this picture paints with fully opaque pixels, in world units (snapped to
    // the view's pixels), or false. What such parts together hide is not drawn at all.
    virtual bool opaqueCover(const CameraView& /*view*/, Rect& /*out*/) { return false; }
    // True for a picture that seldom changes from frame to frame (a tile layer). The pictures at the
    // start of the draw order that say so may be drawn once into a kept picture and copied from it
    // while what they draw stays the same (the render system compares what they queue).
    virtual bool staticPicture() const { return false; }

private:
    friend class RenderSystem;
    bool listed_ = false; // in the render system's list: added once without a scan
};

class RenderHook {
public:
    virtual ~RenderHook() = default;
    virtual void submit(SpriteBatch& batch, const Camera& camera, const CameraView& view) = 0;
};

class OverlayHook {
public:
    virtual ~OverlayHook() = default;
    // Lower first.
    virtual int overlayOrder() const { return 0; }
    // The batch is open in screen pixels; screenW × screenH is the whole screen.
    virtual void drawOverlay(SpriteBatch& batch, int screenW, int screenH) = 0;
};

} // namespace eng
