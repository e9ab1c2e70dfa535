#pragma once
// A pressable control. "onPress" runs when a pointer goes down on it, "onRelease" when that pointer
// lets go (lifted, slid off, or the button went away), and "onClick" after a release over the
// button while it is still interactable. Each pointer presses and releases on its own, so a
// finger holding one button does not disturb another finger on a second button.
#include "engine/ui/Selectable.h"
#include "engine/ui/UiEvent.h"

namespace eng {

class Button : public Selectable {
    EMBER_COMPONENT(Button)
public:
    UiVoidEvent onPress;
    UiVoidEvent onRelease;
    UiVoidEvent onClick;

    static void describe(TypeBuilder<Button>& t);

protected:
    void onPressed(Vec2) override { onPress.invoke(); }
    void onReleased(Vec2, bool over) override;
    void onCancelled() override { onRelease.invoke(); }
};

} // namespace eng
