#pragma once
// A value between `minValue` and `maxValue`, shown by a fill rectangle (and optionally a handle)
// and, while interactable, set by pressing or dragging along it. A non-interactable slider is a
// read-only display (a health bar, a loading bar). The value is always clamped to the range (and
// rounded with `wholeNumbers`); every change runs "onValueChanged" with the new value, except values
// set while the scene is being loaded. The fill's anchors follow the value: along x from the left
// for "leftToRight". Without `fillRect` the UiRect of a descendant named "Fill" is used.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class UiRect;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };
template <> struct EnumNames<SliderDirection> {
    static constexpr std::pair<SliderDirection, const char*> names[] = {
        {SliderDirection::LeftToRight, "leftToRight"},
        {SliderDirection::RightToLeft, "rightToLeft"},
        {SliderDirection::BottomToTop, "bottomToTop"},
        {SliderDirection::TopToBottom, "topToBottom"},
    };
};

class Slider : public Selectable {
    EMBER_COMPONENT(Slider)
public:
    Ref<UiRect> fillRect;
    Ref<UiRect> handleRect;
    SliderDirection direction = SliderDirection::LeftToRight;
    UiFloatEvent onValueChanged;

    float value() const { return value_; }
    void setValue(float v);
    void setValueWithoutNotify(float v);
    float minValue() const { return min_; }
    float maxValue() const { return max_; }
    void setMinValue(float v);
    void setMaxValue(float v);
    bool wholeNumbers() const { return wholeNumbers_; }
    void setWholeNumbers(bool on);
    // The value as a fraction of the range, 0..1 (0 for an empty range).
    float normalizedValue() const;

    bool releasesOnSlideOff() const override { return false; }
    void onCreate() override;

    static void describe(TypeBuilder<Slider>& t);

protected:
    void onPressed(Vec2 screen) override { setFromPointer(screen); }
    void onDragged(Vec2 screen) override { setFromPointer(screen); }

private:
    float clampValue(float v) const;
    void setFromPointer(Vec2 screen);
    void updateVisuals();

    float min_ = 0, max_ = 1, value_ = 0;
    bool wholeNumbers_ = false;
};

} // namespace eng
