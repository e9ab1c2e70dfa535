#pragma once
// Keyboard and gamepad control of the menu: the arrows (or the stick and d-pad) move the focus over
// the interactable controls, Enter (or Jump, the gamepad's A) presses the focused one; left and right
// move a focused slider's value instead. The focus
// is shown by moving `Highlight` (a frame) onto the focused control. While one of `Panels` is
// open (the last open one in the list), the focus moves over that panel's controls only.
#include "engine/core/Describe.h"

#include <vector>

namespace eng {
class Selectable;
}

namespace game {

class MenuFocus : public eng::Component {
    EMBER_COMPONENT(MenuFocus)
public:
    std::vector<eng::Ref<eng::Selectable>> Controls; // the menu's controls, in focus order
    std::vector<eng::Ref<eng::Object>> Panels;       // modal panels, their controls found inside
    eng::Ref<eng::Object> Highlight;                 // the focus frame, stretched over the control

    void onStart() override;
    void update() override;

    // The focused control, or null.
    eng::Selectable* focused() const { return focus.get(); }
    // Moves the focus `steps` controls on (negative: back), skipping those that take no press.
    void Move(int steps);
    // Presses the focused control: a button's press, release and click, a toggle's flip.
    void Press();
    // True while one of `Panels` is open.
    bool panelOpen() const { return openPanel() != nullptr; }

    static void describe(eng::TypeBuilder<MenuFocus>& t);

private:
    eng::Object* openPanel() const;
    void collect();
    void focusOn(eng::Selectable* control);

    std::vector<eng::Selectable*> candidates; // reused: the controls the focus may visit now
    eng::Ref<eng::Selectable> focus;
    eng::Ref<eng::Selectable> returnTo; // the menu control focused when a panel opened
    eng::Object* group = nullptr;       // the panel the candidates were taken from (null: Controls)
    int lastDirection = 0;              // the previous frame's arrow direction, for edges
};

} // namespace game
