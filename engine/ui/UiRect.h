#pragma once
// The rectangle of a UI object inside its parent's rectangle, as anchors, a pivot and offsets.
//
// Units are canvas units (screen pixels divided by the canvas's scale factor). The anchors are
// fractions (0..1) of the parent rectangle; with both anchors equal the object has a fixed size
// (`sizeDelta`), otherwise `sizeDelta` is added to the stretch between the anchors. The pivot
// (fractions of the own rectangle) sits at `anchoredPosition` from the anchors' reference point.
// The layout (UiSystem) computes the screen rectangle in pixels, origin at the bottom left.
//
// The object's local position mirrors the layout: it is written as the pivot's offset from the parent's
// pivot, and a local position changed by code moves `anchoredPosition` by the same amount. The object's
// scale scales the rectangle and its children about the pivot. Rotation is not used.
#include "engine/core/Describe.h"
#include "engine/render/Rect.h"

namespace eng {

class UiRect : public Component {
    EMBER_COMPONENT(UiRect)
public:
    Vec2 anchorMin{0.5f, 0.5f};
    Vec2 anchorMax{0.5f, 0.5f};
    Vec2 pivot{0.5f, 0.5f};
    Vec2 anchoredPosition{0, 0};
    Vec2 sizeDelta{100, 100};

    // Stretches over the whole parent rectangle.
    void stretchToParent();
    // The rectangle's size in canvas units for a parent rectangle of `parentSize`.
    Vec2 sizeIn(Vec2 parentSize) const;
    // The rectangle in the parent's coordinates (canvas units, unscaled) for a parent rectangle `parent`.
    Rect rectIn(const Rect& parent) const;

    // Screen pixels, origin at the bottom left, as of the last layout (empty before the first).
    const Rect& screenRect() const { return screenRect_; }
    // The rectangle in the parent's canvas-unit coordinates, as of the last layout.
    const Rect& localRect() const { return localRect_; }

    // Layout side: takes any move of the object by code into `anchoredPosition`, then records the
    // computed rectangles and writes the local position.
    void absorbMovedPosition();
    void storeLayout(const Rect& local, const Rect& screen, Vec2 localPosition);

    static void describe(TypeBuilder<UiRect>& t);

private:
    Rect localRect_;
    Rect screenRect_;
    Vec2 writtenLocal_{0, 0};
    bool laidOut_ = false;
};

} // namespace eng
