#pragma once
// The room camera, on the camera object: it sits on the hero ("Player") but never shows anything
// outside the active room's "Boundary" box. Its own BoxCollider stands for the visible area; the
// box's width follows the screen's aspect ratio (a table of common phone ratios), its height is 14.3
// world units. Between rooms, when no boundary is active, the camera holds still. It also keeps the
// game's frame-rate setting, with vertical sync off.
#include "engine/core/Describe.h"

namespace eng {
class BoxCollider;
}

namespace game {

class CameraFollow : public eng::Component {
    EMBER_COMPONENT(CameraFollow)
public:
    eng::Ref<eng::BoxCollider> cameraBox; // taken from this object before the first frame
    eng::Ref<eng::Object> player;         // found by the tag "Player" before the first frame
    int fps = 60;                         // target frame rate

    void onStart() override;
    void update() override;

    static void describe(eng::TypeBuilder<CameraFollow>& t);

private:
    void fitBoxToAspect();
    void follow();

    // The active object named "Boundary": the one found last while it stays active and keeps its
    // name (exactly one is active inside a room), else a search of the scene.
    const eng::Object* activeBoundary();

    bool go = false; // a boundary box has been found once
    eng::Ref<eng::Object> boundary_;
};

} // namespace game
