#pragma once
// Lets the camera's animation shake the view: the clips move the offset, and after the camera has
// followed the hero for the frame the offset is added on top. The shake never builds up: when
// nothing else moved the camera, the last frame's offset is taken off first.
#include "engine/core/Describe.h"
#include "engine/core/Math.h"

namespace game {

class CameraShake : public eng::Component {
    EMBER_COMPONENT(CameraShake)
public:
    float offsetX = 0, offsetY = 0; // world units, set by the camera's animation

    void lateUpdate() override;

    static void describe(eng::TypeBuilder<CameraShake>& t)
    {
        t.field("offsetX", &CameraShake::offsetX).field("offsetY", &CameraShake::offsetY);
    }

private:
    eng::Vec2 applied_{0, 0};
    eng::Vec3 shaken_{0, 0, 0};
};

} // namespace game
