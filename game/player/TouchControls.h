#pragma once
// The hero's on-screen touch buttons are drawn only where they are used: always on a phone, and on
// a desktop only once a finger has touched the screen. Hidden, they still take presses (scripts,
// the mouse), they just cover none of the play.
#include "engine/core/Describe.h"

namespace eng {
class Image;
}

namespace game {

class TouchControls : public eng::Component {
    EMBER_COMPONENT(TouchControls)
public:
    // The buttons' pictures, shown or hidden.
    eng::Ref<eng::Image> leftButton;
    eng::Ref<eng::Image> rightButton;
    eng::Ref<eng::Image> jumpButton;

    void onStart() override;
    void update() override;

    static void describe(eng::TypeBuilder<TouchControls>& t);

private:
    void show(bool on);
    bool shown = true;
};

} // namespace game
