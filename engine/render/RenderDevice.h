#pragma once
// What the frame drawing needs from the GPU beyond batches: viewports, clearing and a camera's
// picture drawn through a post effect. The GL backend implements it; tests use a null device.
#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/render/SpriteBatch.h"

namespace eng {

class Material;

class RenderDevice : public BatchBackend {
public:
    // Starts a frame on a target of `w` × `h` pixels.
    virtual void beginFrame(int w, int h) = 0;
    // Later batches draw into `viewport` (pixels, origin bottom left), clipped to it.
    virtual void setViewport(const Rect& viewport) = 0;
    // Fills `area` (pixels) with a colour.
    virtual void clear(const Rect& area, Color color) = 0;
    // Later batches draw into an off-screen picture the size of `viewport`; false: not available
    // (the camera then draws straight to the screen).
    virtual bool beginPostEffect(const Rect& viewport) = 0;
    // Draws the off-screen picture into its viewport through `material` (a plain copy when its
    // shader does not compile), and goes back to drawing on the screen.
    virtual void endPostEffect(const Material& material, float realTime) = 0;
    virtual void endFrame() = 0;
};

} // namespace eng
