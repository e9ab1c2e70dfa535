#pragma once
// The Pause key (P, the gamepad's Start) does what the on-screen pause button does, and closes the
// pause panel again the way its resume button does.
#include "engine/core/Describe.h"

namespace eng {
class Button;
}

namespace game {

class PauseKey : public eng::Component {
    EMBER_COMPONENT(PauseKey)
public:
    eng::Ref<eng::Button> PauseButton;
    eng::Ref<eng::Button> ResumeButton;
    eng::Ref<eng::Object> Panel; // open while paused

    void update() override;

    static void describe(eng::TypeBuilder<PauseKey>& t);
};

} // namespace game
