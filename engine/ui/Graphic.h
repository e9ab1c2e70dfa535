#pragma once
// Base of the UI components that draw something (Image, Text): a colour, whether pointers hit it, and
// the rectangle the layout gave it. A control (Button, Toggle) tints its target graphic through the
// state tint, which multiplies `color` at draw time and leaves the field as data and code set it.
#include "engine/core/Describe.h"
#include "engine/render/Rect.h"

namespace eng {

class SpriteBatch;

class Graphic : public Component {
    EMBER_COMPONENT(Graphic)
public:
    Color color;
    bool raycastTarget = true;

    void setStateTint(Color tint) { stateTint_ = tint; }
    Color drawColor() const;

    // As of the last layout: the screen rectangle (pixels, origin bottom left) and screen pixels per
    // canvas unit (the canvas's scale times the objects' scales).
    const Rect& screenRect() const { return screenRect_; }
    float pixelScale() const { return pixelScale_; }
    void storeLayout(const Rect& screen, float pixelScale)
    {
        screenRect_ = screen;
        pixelScale_ = pixelScale;
    }

    // Draws into a screen-space pass of `batch` (pixels, origin bottom left).
    virtual void draw(SpriteBatch& batch) = 0;

    static void describe(TypeBuilder<Graphic>& t);

private:
    Color stateTint_;
    Rect screenRect_;
    float pixelScale_ = 1;
};

} // namespace eng
