#pragma once
// Draws a scene's frame: every enabled camera in depth order (each clears its viewport, then draws
// the sorted pictures, then the render hooks), then the overlays (UI) over the whole screen.
// One per scene (a SceneSystem); components register themselves with it while enabled.
// Drawing happens after the frame's logic (FramePhase::Draw) and changes no scene state.
#include "engine/core/SceneSystem.h"
#include "engine/render/RenderDevice.h"
#include "engine/render/RenderHooks.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteBatch.h"

#include <memory>
#include <vector>

namespace eng {

class Camera;
class Material;

struct RenderStats {
    int drawCalls = 0; // batch runs sent (one draw call each)
    int quads = 0;
    int cameras = 0;        // cameras drawn
    int pictures = 0;       // drawables that had something to draw
    int keptShown = 0;      // cameras whose leading static pictures were copied from a kept picture
    int keptRecorded = 0;   // cameras whose leading static pictures were drawn into a new kept picture
    bool unchanged = false; // the frame would repeat the last one and was not drawn
};

class RenderSystem : public SceneSystem {
public:
    explicit RenderSystem(SortingLayers layers = SortingLayers());

    const SortingLayers& sortingLayers() const { return layers_; }

    // Registration (not owned). Adding twice or removing an unknown entry does nothing.
    void addDrawable(Drawable* d);
    void removeDrawable(Drawable* d);
    void addCamera(Camera* c);
    void removeCamera(Camera* c);
    void addHook(RenderHook* h);
    void removeHook(RenderHook* h);
    void addOverlay(OverlayHook* o);
    void removeOverlay(OverlayHook* o);
    int drawableCount() const { return int(drawables_.size()); }

    // The main camera: the first enabled camera on an object tagged "MainCamera", else the one drawn
    // first (lowest depth). Null without cameras.
    Camera* mainCamera() const;

    // Debug pictures drawn for every camera after the hooks while `showDebug` is on (collider outlines).
    void setDebugHook(std::unique_ptr<RenderHook> h) { debugHook_ = std::move(h); }
    bool showDebug() const { return showDebug_; }
    void setShowDebug(bool on) { showDebug_ = on; }

    // Whether the leading static pictures of a camera (see Drawable::staticPicture) are kept between
    // frames by the device; on by default. Off, every picture is drawn every frame.
    void setKeepStaticPictures(bool on) { keepStatic_ = on; }

    // Draws the frame on a screen of screenW × screenH pixels. A null device only counts (tests, benches).
    void render(RenderDevice* device, int screenW, int screenH, float realTime);
    // True when the frame would draw the same picture as the last one rendered (nothing moves: a
    // paused world, a still menu): the caller keeps showing that one instead of drawing it again.
    // Only looks (queues the frame without drawing) once two rendered frames in a row were the same,
    // so a moving frame costs nothing more. Stats then say `unchanged`.
    bool frameUnchanged(RenderDevice& device, int screenW, int screenH, float realTime);
    // The summary of the last rendered frame's picture (see SpriteBatch::frameSignature).
    uint64_t lastSignature() const { return lastSignature_; }
    const RenderStats& lastStats() const { return stats_; }
    SpriteBatch& batch() { return batch_; }

private:
    // Draws into `device` (null: only queues); `asked` tells which post effects change with time.
    void drawFrame(RenderDevice* device, RenderDevice* asked, int screenW, int screenH, float realTime);
    // Queues the leading run of static sorted pictures for `view` and asks the device to keep their
    // picture in `slot`: copied from it (Shown) or drawn into it (Recording); None: left queued.
    // `count`: the sorted pictures done (queued or drawn) for this camera.
    // The picture of a camera with a post effect: the art at its own size (`artPixelsPerUnit`) when
    // the view magnifies it (then `matrix` becomes that picture's), else the viewport's size.
    static PostPicture artPicture(const CameraView& view, float artPixelsPerUnit, glm::mat4& matrix);
    // Folds what the batch does not see of a camera (viewports, clear, post effect) into the frame's summary.
    void addToSignature(const CameraView& view, const Camera& cam, const Material* effect,
                        RenderDevice* asked, float realTime);
    KeptPicture keepLeadingPictures(RenderDevice& device, int slot, const Camera& cam, const CameraView& view,
                                    size_t& count);

    struct Item {
        DrawOrder order;
        int index;
        Drawable* drawable;
    };

    SortingLayers layers_;
    SpriteBatch batch_;
    std::vector<Drawable*> drawables_;
    std::vector<Camera*> cameras_;
    std::vector<RenderHook*> hooks_;
    std::vector<OverlayHook*> overlays_;
    std::unique_ptr<RenderHook> debugHook_;
    bool showDebug_ = false;
    bool keepStatic_ = true;
    // Reused every frame.
    std::vector<Item> items_;
    std::vector<Camera*> cameraOrder_;
    std::vector<OverlayHook*> overlayOrder_;
    RenderStats stats_;
    uint64_t lastSignature_ = 0;
    bool lastRepeated_ = false; // the last rendered frame had the signature of the one before
};

} // namespace eng
