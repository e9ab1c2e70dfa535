#pragma once
// The tutorial's keys: Enter (or the pad's X or Y) turns the page as its Next button does, so the
// tutorial can be read through without a pointer. Jump is left to the hero: the first page asks the
// player to try it. Ignored while the game is paused or one of the game screen's panels is open
// (their controls take Enter then).
#include "engine/core/Describe.h"

namespace game {

class MenuFocus;
class TutorialControl;

class TutorialKeys : public eng::Component {
    EMBER_COMPONENT(TutorialKeys)
public:
    eng::Ref<TutorialControl> Tutorial; // the pages it turns
    eng::Ref<MenuFocus> Focus;          // the game screen's focus, whose open panels take the key

    void update() override;

    static void describe(eng::TypeBuilder<TutorialKeys>& t);
};

} // namespace game
