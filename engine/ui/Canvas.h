#pragma once
// The root of a UI tree, drawn over every camera. A "screenSpace" canvas covers the whole screen,
// measured in canvas units: screen pixels divided by the scale factor. With ScaleWithScreenSize the
// factor follows the screen's size relative to `referenceResolution`, matching its width (0), its
// height (1) or a blend in between (`matchWidthOrHeight`, blended in log space so that doubling
// either side weighs the same). With Expand the factor is the smaller of the two sides' ratios, so
// the whole reference rectangle always fits on the screen (wide and tall screens alike get room to
// spare on one side, never a layout cut off on the other).
// With `camera` set, a screen-space canvas covers that camera's picture (its viewport, bars left
// out) instead of the whole screen, and scales from the picture's size.
// A "worldSpace" canvas is a rectangle in the world, seen through the main camera (a speech text
// beside a character): its UiRect's `sizeDelta` and `pivot` give its size in canvas units around
// the object's position, and the object's scale turns canvas units into world units (0.01: a
// hundred units per world unit). Children's positions are then world positions. It still draws
// over the cameras' pictures.
// Canvases draw in ascending `sortOrder` (ties: the order they were enabled); within a canvas,
// children draw after (over) their parents, in child order.
#include "engine/core/Describe.h"
#include "engine/render/Rect.h"

namespace eng {

class Camera;

enum class CanvasScaleMode { ConstantPixelSize, ScaleWithScreenSize, Expand };
template <> struct EnumNames<CanvasScaleMode> {
    static constexpr std::pair<CanvasScaleMode, const char*> names[] = {
        {CanvasScaleMode::ConstantPixelSize, "constantPixelSize"},
        {CanvasScaleMode::ScaleWithScreenSize, "scaleWithScreenSize"},
        {CanvasScaleMode::Expand, "expand"},
    };
};

enum class CanvasRenderMode { ScreenSpace, WorldSpace };
template <> struct EnumNames<CanvasRenderMode> {
    static constexpr std::pair<CanvasRenderMode, const char*> names[] = {
        {CanvasRenderMode::ScreenSpace, "screenSpace"},
        {CanvasRenderMode::WorldSpace, "worldSpace"},
    };
};

class Canvas : public Component {
    EMBER_COMPONENT(Canvas)
public:
    CanvasRenderMode renderMode = CanvasRenderMode::ScreenSpace;
    CanvasScaleMode scaleMode = CanvasScaleMode::ScaleWithScreenSize;
    Vec2 referenceResolution{1280, 720};
    float matchWidthOrHeight = 0;
    float scaleFactor = 1; // ConstantPixelSize only
    int sortOrder = 0;
    Ref<Camera> camera; // screen space: the picture to cover; empty: the whole screen

    // Screen pixels per canvas unit for a screen of `screenPixels` (screen space).
    float scaleFor(Vec2 screenPixels) const;

    // As of the last layout: the scale in use and the canvas's rectangle in screen pixels.
    float currentScale() const { return currentScale_; }
    const Rect& pixelRect() const { return pixelRect_; }
    void storeLayout(float scale, const Rect& pixels)
    {
        currentScale_ = scale;
        pixelRect_ = pixels;
    }

    void onEnable() override;
    void onDisable() override;

    static void describe(TypeBuilder<Canvas>& t);

private:
    float currentScale_ = 1;
    Rect pixelRect_;
};

} // namespace eng
