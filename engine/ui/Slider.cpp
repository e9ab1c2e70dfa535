/*
 * Holds a value within a range, and moves the fill and handle anchors to match it. Pointer presses
 * and drags are turned into a fraction of the track and end in setValue, as do changes to the
 * range or rounding. setValue stores the value through setValueWithoutNotify, which clamps it and
 * updates the visuals, then raises the event if the stored value differs.
 */
#include "engine/ui/Slider.h"

#include "engine/core/Object.h"
#include "engine/ui/UiRect.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

UiRect* findFill(const Object& o)
{
    // Depth first, in child order. A child named "Fill" that has no UiRect does not end the
    // search; its own children are looked at next.
    for (int i = 0; i < o.childCount(); ++i) {
        Object* c = o.child(i);
        if (c->name() == "Fill")
            if (UiRect* r = c->getComponent<UiRect>())
                return r;
        if (UiRect* r = findFill(*c))
            return r;
    }
    return nullptr;
}

bool isReversed(SliderDirection d)
{
    return d == SliderDirection::RightToLeft || d == SliderDirection::TopToBottom;
}
int axisOf(SliderDirection d)
{
    // The result indexes a Vec2: 0 is x, 1 is y.
    return d == SliderDirection::LeftToRight || d == SliderDirection::RightToLeft ? 0 : 1;
}

} // namespace

float Slider::clampValue(float v) const
{
    // The bounds may be given in reverse, but std::clamp needs them in order. NaN would pass
    // through the clamp and differ from every old value, so it becomes the lower bound.
    float lo = std::min(min_, max_), hi = std::max(min_, max_);
    if (std::isnan(v))
        v = lo;
    v = std::clamp(v, lo, hi);
    return wholeNumbers_ ? std::round(v) : v;
}

void Slider::setValue(float v)
{
    float old = value_;
    setValueWithoutNotify(v);
    // Compares the stored values, not the request: asking for 5 on a 0 to 1 slider already at 1
    // raises no event.
    if (value_ != old && object().isAttached())
        onValueChanged.invoke(value_);
}

void Slider::setValueWithoutNotify(float v)
{
    value_ = clampValue(v);
    updateVisuals();
}

void Slider::setMinValue(float v)
{
    min_ = v;
    // Fits the value to the new bound: with value 2, raising the minimum to 5 moves it to 5 and
    // raises the event. The visuals need updating even if the value stays, because its fraction
    // changes.
    setValue(value_);
}

void Slider::setMaxValue(float v)
{
    max_ = v;
    setValue(value_);
}

void Slider::setWholeNumbers(bool on)
{
    wholeNumbers_ = on;
    setValue(value_);
}

float Slider::normalizedValue() const
{
    float range = max_ - min_;
    // Also works for a reversed range: from 10 to 0, the value 8 gives -2 / -10 = 0.2.
    return range == 0 ? 0.0f : std::clamp((value_ - min_) / range, 0.0f, 1.0f);
}

void Slider::onCreate()
{
    if (!fillRect)
        fillRect = findFill(object());
    // Brings the starting value into range and places the visuals without raising the event.
    setValueWithoutNotify(value_);
}

void Slider::updateVisuals()
{
    const int axis = axisOf(direction);
    const float n = normalizedValue();
    if (UiRect* fill = fillRect.get()) {
        // At 0.3 the fill spans 0 to 0.3, or 0.7 to 1 when reversed. The anchors of the other axis
        // are left alone.
        fill->anchorMin[axis] = isReversed(direction) ? 1 - n : 0;
        fill->anchorMax[axis] = isReversed(direction) ? 1 : n;
    }
    if (UiRect* handle = handleRect.get()) {
        float at = isReversed(direction) ? 1 - n : n;
        handle->anchorMin[axis] = handle->anchorMax[axis] = at;
    }
}

void Slider::setFromPointer(Vec2 screen)
{
    // The track is the fill's parent rectangle (the fill area), else the slider's own.
    const UiRect* track = nullptr;
    // The fill itself changes size with the value, so measuring against it would shift the scale
    // during a drag.
    if (UiRect* fill = fillRect.get(); fill && fill->object().parent())
        track = fill->object().parent()->getComponent<UiRect>();
    if (!track)
        track = object().getComponent<UiRect>();
    if (!track)
        return;
    const Rect& r = track->screenRect();
    const int axis = axisOf(direction);
    float length = axis == 0 ? r.w : r.h;
    if (length <= 0)
        return;
    // A drag may go on outside the slider, where it sticks to the nearer end. On a track from 100
    // with length 200, a pointer at 150 gives 0.25, or 0.75 when reversed.
    float t = std::clamp((screen[axis] - r.min()[axis]) / length, 0.0f, 1.0f);
    if (isReversed(direction))
        t = 1 - t;
    setValue(min_ + (max_ - min_) * t);
}

void Slider::describe(TypeBuilder<Slider>& t)
{
    t.inherit<Selectable>();
    t.property<float>(
        "minValue", [](const Slider& s) { return s.min_; }, [](Slider& s, float v) { s.setMinValue(v); });
    t.property<float>(
        "maxValue", [](const Slider& s) { return s.max_; }, [](Slider& s, float v) { s.setMaxValue(v); });
    t.property<bool>(
        "wholeNumbers", [](const Slider& s) { return s.wholeNumbers_; },
        [](Slider& s, bool on) { s.setWholeNumbers(on); });
    t.property<float>(
        "value", [](const Slider& s) { return s.value_; }, [](Slider& s, float v) { s.setValue(v); });
    t.field("direction", &Slider::direction);
    t.field("fillRect", &Slider::fillRect);
    t.field("handleRect", &Slider::handleRect);
    t.field("onValueChanged", &Slider::onValueChanged);
    t.method("setValue", &Slider::setValue);
    t.readOnly<float>("normalizedValue", [](const Slider& s) { return s.normalizedValue(); });
}

} // namespace eng
