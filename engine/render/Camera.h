#pragma once
// An orthographic 2D camera on its object's position. It shows `orthographicSize` world units above
// and below its centre, in a viewport given as fractions of the screen ("rect") or in pixels
// ("pixelRect"), drawn in `depth` order among the cameras. With `pixelPerfect` the picture is drawn
// at a whole number of screen pixels per art pixel, with bars above and below, where the viewport
// allows it. A post effect redraws the camera's picture through a material; with `artPixelsPerUnit`
// above 0 the picture is then drawn at the art's own size (that many pixels a world unit, on the
// world's grid of them) and scaled to the screen once, in the effect's pass: far fewer pixels to
// fill, the same picture for art on that one grid (art of another density would be resampled).
//
// Data: "orthographicSize", "rect" {x, y, w, h}, "pixelRect" {x, y, w, h}, "depth",
// "clearColor", "clearFlags" ("color" or "none"), "pixelPerfect", "artPixelsPerUnit"; "usePixelRect" says
// which of the two rectangles is in force (set by whichever was written last). Screen coordinates are pixels
// with the origin at the bottom left.
#include "engine/core/Describe.h"
#include "engine/render/CameraView.h"
#include "engine/render/Material.h"

#include <memory>

namespace eng {

struct CameraRect {
    EMBER_RECORD(CameraRect)
    float x = 0, y = 0, w = 1, h = 1;
    static void describe(TypeBuilder<CameraRect>& t)
    {
        t.field("x", &CameraRect::x);
        t.field("y", &CameraRect::y);
        t.field("w", &CameraRect::w);
        t.field("h", &CameraRect::h);
    }
};

enum class ClearFlags { Color, None };
template <> struct EnumNames<ClearFlags> {
    static constexpr std::pair<ClearFlags, const char*> names[] = {{ClearFlags::Color, "color"},
                                                                   {ClearFlags::None, "none"}};
};

class Camera : public Component {
    EMBER_COMPONENT(Camera)
public:
    float orthographicSize = 5;
    float depth = 0;
    Color clearColor{0, 0, 0, 1};
    ClearFlags clearFlags = ClearFlags::Color;
    bool pixelPerfect = false;
    float artPixelsPerUnit = 0; // 0: a post effect's picture is drawn at the screen's size

    // The viewport as fractions of the screen (worked out from the pixels in pixel mode).
    Rect rect() const;
    void setRect(const Rect& fractions);
    // The viewport in pixels, before letterboxing.
    Rect pixelRect() const;
    void setPixelRect(const Rect& pixels);
    bool usesPixelRect() const { return usePixels_; }

    // The view on a screen of that size, and on the current screen.
    CameraView view(int screenW, int screenH) const;
    CameraView view() const;
    // Width over height of the picture on the current screen.
    float aspect() const { return view().aspect(); }
    Vec2 worldToScreen(Vec2 world) const { return view().worldToScreen(world); }
    Vec2 screenToWorld(Vec2 screen) const { return view().screenToWorld(screen); }

    // The post effect, or none. The camera shares ownership of the material.
    void setPostEffect(std::shared_ptr<const Material> material) { postEffect_ = std::move(material); }
    void clearPostEffect() { postEffect_.reset(); }
    const std::shared_ptr<const Material>& postEffect() const { return postEffect_; }

    // The current screen size in pixels (the platform's; 1280 × 720 without one).
    void screenSize(int& w, int& h) const;

    void onEnable() override;
    void onDisable() override;
    void onDestroy() override;

    static void describe(TypeBuilder<Camera>& t);

private:
    Rect fractions_{0, 0, 1, 1};
    Rect pixels_{0, 0, 0, 0};
    bool usePixels_ = false;
    std::shared_ptr<const Material> postEffect_;
    bool registered_ = false;
};

} // namespace eng
