#pragma once
// What the frame drawing needs from the GPU beyond batches: viewports, clearing, a camera's picture
// drawn through a post effect, and pictures kept between frames. The GL backend implements it;
// tests use a null device.
#include "engine/core/Math.h"
#include "engine/render/Rect.h"
#include "engine/render/SpriteBatch.h"

namespace eng {

class Material;

// What became of a request to keep a picture (see RenderDevice::keepPicture).
enum class KeptPicture {
    None,      // not kept: draw as usual
    Shown,     // the kept picture is already in the viewport: skip drawing what it holds
    Recording, // later batches draw into the kept picture until endKeptPicture
};

// A camera's picture for its post effect: drawn at `w` × `h` pixels, of which `source` (in those
// pixels) is stretched over the camera's viewport (pixel art drawn at its own size and scaled once).
struct PostPicture {
    int w = 0, h = 0;
    Rect source;
};

class RenderDevice : public BatchBackend {
public:
    // Pictures that can be kept at once (one per camera).
    static constexpr int kKeptPictureSlots = 4;
    // Starts a frame on a target of `w` × `h` pixels.
    virtual void beginFrame(int w, int h) = 0;
    // Later batches draw into `viewport` (pixels, origin bottom left), clipped to it.
    virtual void setViewport(const Rect& viewport) = 0;
    // Fills `area` (pixels) with a colour.
    virtual void clear(const Rect& area, Color color) = 0;
    // Later batches draw into an off-screen picture of `picture`'s size (areas given in screen pixels
    // inside `viewport` land on the matching part of the picture); false: not available (the camera
    // then draws straight to the screen).
    virtual bool beginPostEffect(const Rect& viewport, const PostPicture& picture) = 0;
    // Draws the picture's source area into its viewport through `material` (a plain copy when its
    // shader does not compile), and goes back to drawing on the screen.
    virtual void endPostEffect(const Material& material, float realTime) = 0;
    // Whether drawing through `material` gives a different picture at a different time (its shader
    // reads the time), so a frame with it is never the same as the last.
    virtual bool changesWithTime(const Material& /*material*/) { return false; }
    // A picture kept between frames in `slot`: the viewport cleared to `clear` and then the batches
    // sent until endKeptPicture, known by `signature` (a summary of those batches). When the slot
    // holds that signature at the viewport's size, the picture is copied into the viewport (Shown);
    // else the device starts recording it (Recording). Either way the viewport's clear is included.
    virtual KeptPicture keepPicture(int /*slot*/, const Rect& /*viewport*/, Color /*clear*/,
                                    uint64_t /*signature*/)
    {
        return KeptPicture::None;
    }
    // Ends a recording: copies the new picture into the viewport and draws on as before.
    virtual void endKeptPicture() {}
    virtual void endFrame() = 0;
};

} // namespace eng
