#pragma once
// The tutorial's keys: Enter (or the pad's X or Y) turns the page as its Next button does, and the
// back key (Escape, the pad's B, a phone's back) closes it, so the tutorial can be read through or
// put away without a pointer. Jump is left to the hero. The tutorial holds the game still while it is
// open, so the keys work while the game is paused; they are ignored while one of the game screen's
// panels is open (their controls take the keys then).
#include "engine/core/Describe.h"

namespace game {

class MenuFocus;
class TutorialControl;

class TutorialKeys : public eng::Component {
    EMBER_COMPONENT(TutorialKeys)
public:
    eng::Ref<TutorialControl> Tutorial; // the pages it turns
    eng::Ref<MenuFocus> Focus;          // the game screen's focus, whose open panels take the keys

    void update() override;
    // The back key closes the tutorial after every update of the frame has seen it open, so the
    // same press does not also open the exit panel.
    void lateUpdate() override;

    static void describe(eng::TypeBuilder<TutorialKeys>& t);

private:
    bool keysAreOurs() const;
};

} // namespace game
