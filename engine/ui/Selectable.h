#pragma once
// Base of the UI controls that pointers press (Button, Toggle, Slider): the interactable state and
// the look of each state on a target graphic (by default the Graphic on the control's own object):
// a colour tint ("colorTint": normal / pressed / disabled colours multiply the graphic's colour) or
// a picture swap ("spriteSwap": the pressed and disabled sprites replace the Image's sprite).
//
// Pointer presses come from the UiSystem between frames (FramePhase::Events). A control counts the
// pointers holding it; each press and release is passed on to the control's own handlers.
#include "engine/core/Describe.h"
#include "engine/render/Rect.h"
#include "engine/render/Sprite.h"
#include "engine/ui/Graphic.h"

namespace eng {

enum class UiTransition { None, ColorTint, SpriteSwap };
template <> struct EnumNames<UiTransition> {
    static constexpr std::pair<UiTransition, const char*> names[] = {
        {UiTransition::None, "none"},
        {UiTransition::ColorTint, "colorTint"},
        {UiTransition::SpriteSwap, "spriteSwap"},
    };
};

class Selectable : public Component {
    EMBER_COMPONENT(Selectable)
public:
    Ref<Graphic> targetGraphic;
    UiTransition transition = UiTransition::ColorTint;
    Color normalColor{1, 1, 1, 1};
    Color pressedColor{0.78f, 0.78f, 0.78f, 1};
    Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
    Asset<Sprite> pressedSprite;
    Asset<Sprite> disabledSprite;

    bool interactable() const { return interactable_; }
    // A control made non-interactable while held lets go of it (its release is reported at the
    // next pointer event or the end of the frame, like any release).
    void setInteractable(bool on);
    // Active, enabled and interactable: presses reach it.
    bool acceptsPointer() const { return interactable_ && isActiveAndEnabled(); }
    bool isPressed() const { return holds_ > 0; }
    // The graphic the look applies to (targetGraphic, else the Graphic on the own object).
    Graphic* lookTarget() const;
    // Applies the look of the current state to the target graphic.
    void applyLook();

    // A pointer that slides off the control lets go of it (buttons, toggles), or keeps dragging (sliders).
    virtual bool releasesOnSlideOff() const { return true; }

    // UiSystem side: a pointer pressed the control, moved while holding it, lifted (over the control
    // or not), or let go without a lift (slid off, the control went away).
    void pointerDown(Vec2 screen);
    void pointerDrag(Vec2 screen) { onDragged(screen); }
    void pointerUp(Vec2 screen, bool over);
    void pointerCancel();

    void onEnable() override { applyLook(); }

    static void describe(TypeBuilder<Selectable>& t);

protected:
    virtual void onPressed(Vec2 /*screen*/) {}
    virtual void onDragged(Vec2 /*screen*/) {}
    virtual void onReleased(Vec2 /*screen*/, bool /*over*/) {}
    virtual void onCancelled() {}

private:
    bool interactable_ = true;
    int holds_ = 0;
};

} // namespace eng
