#pragma once
// Chooses between the framed and the full-screen layout, 0.3 s of game time after the scene starts:
// the spare height is the screen's height less the heights of the main canvas and of the touch
// buttons' canvas. With 40 pixels or more the frame (`BorderCanvas`) stays and `FullScreen` is false;
// with less the frame goes, `InfoPanel` shows and `FullScreen` is true (the run clock reads it). In
// both layouts the camera tagged "ForceCamera", if there is one, gets the spare strip at the top
// of the screen. A canvas left empty counts as 0 pixels high.
#include "engine/core/Describe.h"

namespace eng {
class Canvas;
}

namespace game {

class FindForceCamera : public eng::Component {
    EMBER_COMPONENT(FindForceCamera)
public:
    static constexpr float kFrameMinHeight = 40; // pixels of spare height that keep the frame
    static constexpr float kDelay = 0.3f;        // seconds of game time before the decision

    eng::Ref<eng::Canvas> mainCanvas;
    eng::Ref<eng::Canvas> buttonCanvas;
    eng::Ref<eng::Canvas> BorderCanvas;
    static bool FullScreen;
    eng::Ref<eng::Object> InfoPanel;

    void onStart() override;

    // The decision itself, without the wait (the routine runs it after kDelay).
    void ChooseLayout();

    static void describe(eng::TypeBuilder<FindForceCamera>& t);

private:
    eng::Routine WaitAndChoose();

    float bHeight = 0;
    float bWidth = 0;
};

} // namespace game
