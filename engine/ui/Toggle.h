#pragma once
// An on/off control. A click flips `isOn`; every change of `isOn` (a click, or code setting it)
// runs "onValueChanged" with the new value, except values set while the scene is being loaded.
// `graphic` (the tick mark) shows while the toggle is on.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Toggle : public Selectable {
    EMBER_COMPONENT(Toggle)
public:
    Ref<Graphic> graphic;
    UiBoolEvent onValueChanged;

    bool isOn() const { return isOn_; }
    void setIsOn(bool on);
    void setIsOnWithoutNotify(bool on);

    void onEnable() override;

    static void describe(TypeBuilder<Toggle>& t);

protected:
    void onReleased(Vec2, bool over) override;

private:
    void showMark();
    bool isOn_ = false;
};

} // namespace eng
