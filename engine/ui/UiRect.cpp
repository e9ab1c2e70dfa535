/*
 * Turns anchors, pivot and offsets into a rectangle, and keeps the object's local position in step
 * with it. A layout pass calls absorbMovedPosition first, then rectIn, then storeLayout, so that
 * moves made by code enter the result before the position is overwritten.
 */
#include "engine/ui/UiRect.h"

#include "engine/core/Object.h"

namespace eng {

void UiRect::stretchToParent()
{
    anchorMin = {0, 0};
    anchorMax = {1, 1};
    sizeDelta = {0, 0};
    anchoredPosition = {0, 0};
}

Vec2 UiRect::sizeIn(Vec2 parentSize) const
{
    // In a parent 800 wide, anchors 0.25 and 0.75 with sizeDelta -20 give 800 * 0.5 - 20 = 380. A
    // large negative sizeDelta would turn the size negative, hence the clamp to 0.
    Vec2 size = parentSize * (anchorMax - anchorMin) + sizeDelta;
    return glm::max(size, Vec2(0, 0));
}

Rect UiRect::rectIn(const Rect& parent) const
{
    Vec2 parentSize(parent.w, parent.h);
    Vec2 aMin = parent.min() + parentSize * anchorMin;
    Vec2 aMax = parent.min() + parentSize * anchorMax;
    Vec2 size = sizeIn(parentSize);
    // Continuing that example with pivot 0.5 and no offset: the anchors lie at 200 and 600, the
    // pivot at 400, and the left edge at 400 - 380 * 0.5 = 210.
    Vec2 pivotAt = aMin + (aMax - aMin) * pivot + anchoredPosition;
    Vec2 min = pivotAt - size * pivot;
    return Rect{min.x, min.y, size.x, size.y};
}

void UiRect::absorbMovedPosition()
{
    // Before the first layout there is no written position to compare with, so the object's own
    // position is not taken for a move.
    if (!laidOut_)
        return;
    Vec2 now(object().localPosition());
    if (now != writtenLocal_)
        anchoredPosition += now - writtenLocal_;
}

void UiRect::storeLayout(const Rect& local, const Rect& screen, Vec2 localPosition)
{
    localRect_ = local;
    screenRect_ = screen;
    writtenLocal_ = localPosition;
    laidOut_ = true;
    // z is kept, as the layout works in two dimensions.
    object().setLocalPosition(Vec3(localPosition, object().localPosition().z));
}

void UiRect::describe(TypeBuilder<UiRect>& t)
{
    t.field("anchorMin", &UiRect::anchorMin);
    t.field("anchorMax", &UiRect::anchorMax);
    t.field("pivot", &UiRect::pivot);
    t.field("anchoredPosition", &UiRect::anchoredPosition);
    t.field("sizeDelta", &UiRect::sizeDelta);
    t.readOnly<Vec2>("screenPosition", [](const UiRect& r) { return r.screenRect_.min(); });
    t.readOnly<Vec2>("screenSize", [](const UiRect& r) { return Vec2(r.screenRect_.w, r.screenRect_.h); });
}

} // namespace eng
