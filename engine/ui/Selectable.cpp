/*
 * Keeps a control's interactable flag and its count of holding pointers, and shows both on a
 * target graphic. Each change of either updates the state first, then calls applyLook; pointer
 * events finish with the derived control's handler, which therefore sees the new count and look.
 * Handlers run for each pointer, not only for the first press or last release.
 */
#include "engine/ui/Selectable.h"

#include "engine/core/Object.h"
#include "engine/ui/Image.h"

namespace eng {

void Selectable::setInteractable(bool on)
{
    interactable_ = on;
    applyLook();
}

Graphic* Selectable::lookTarget() const
{
    if (Graphic* g = targetGraphic.get())
        return g;
    return object().getComponent<Graphic>();
}

void Selectable::applyLook()
{
    Graphic* g = lookTarget();
    if (!g)
        return;
    const bool disabled = !interactable_;
    // Disabled wins over pressed, even while pointers still hold the control.
    const bool pressed = !disabled && holds_ > 0;
    // Other transitions put back the default tint, so none is left over after a switch away from
    // ColorTint.
    g->setStateTint(transition != UiTransition::ColorTint ? Color{}
                    : disabled                            ? disabledColor
                    : pressed                             ? pressedColor
                                                          : normalColor);
    // Only an Image can swap sprites; other graphics have just the tint. A state whose sprite is
    // not set shows the image's own sprite.
    auto* image = dynamic_cast<Image*>(g);
    if (!image)
        return;
    // Applied at every layout: set by reference, so that nothing is copied when nothing changes.
    if (transition == UiTransition::SpriteSwap && disabled && disabledSprite)
        image->setOverrideSprite(disabledSprite);
    else if (transition == UiTransition::SpriteSwap && pressed && pressedSprite)
        image->setOverrideSprite(pressedSprite);
    else if (image->activeSprite() != image->sprite.get())
        image->clearOverrideSprite();
}

void Selectable::pointerDown(Vec2 screen)
{
    // With two pointers down the count is 2, and lifting one leaves the control pressed.
    ++holds_;
    applyLook();
    onPressed(screen);
}

void Selectable::pointerUp(Vec2 screen, bool over)
{
    // A release without a counted press must not take the count below zero, or the next press
    // would not show.
    if (holds_ > 0)
        --holds_;
    applyLook();
    onReleased(screen, over);
}

void Selectable::pointerCancel()
{
    if (holds_ > 0)
        --holds_;
    applyLook();
    onCancelled();
}

void Selectable::describe(TypeBuilder<Selectable>& t)
{
    // Goes through the setter so that a change from data updates the look as well.
    t.property<bool>(
        "interactable", [](const Selectable& s) { return s.interactable_; },
        [](Selectable& s, bool on) { s.setInteractable(on); });
    t.field("targetGraphic", &Selectable::targetGraphic);
    t.field("transition", &Selectable::transition);
    t.field("normalColor", &Selectable::normalColor);
    t.field("pressedColor", &Selectable::pressedColor);
    t.field("disabledColor", &Selectable::disabledColor);
    t.field("pressedSprite", &Selectable::pressedSprite);
    t.field("disabledSprite", &Selectable::disabledSprite);
    t.method("setInteractable", &Selectable::setInteractable);
    t.readOnly<bool>("isPressed", [](const Selectable& s) { return s.isPressed(); });
}

} // namespace eng
