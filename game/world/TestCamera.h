#pragma once
// A simple camera for test scenes: it follows the hero ("Player") vertically with smoothing, at the
// height above the hero it had when the hero was found, and keeps the frame-rate setting. Every
// frame it also picks the physics world under the pointer (every layer except "Ignore Raycast", as
// rays do) and destroys the object it finds there: a debugging aid, use it only in test scenes.
#include "engine/core/Describe.h"
#include "engine/core/Layers.h"

namespace game {

class TestCamera : public eng::Component {
    EMBER_COMPONENT(TestCamera)
public:
    eng::Ref<eng::Object> player;
    eng::Ref<eng::Object> Target; // the hero's object
    float FollowSpeed = 10; // smoothing rate per second (factor per frame: rate × frame time, at most 1)
    int fps = 60;           // target frame rate

    void onStart() override;
    void update() override;

    static void describe(eng::TypeBuilder<TestCamera>& t);

private:
    bool findHero();
    void pick();

    float offsetY = 0; // camera height above the hero, world units
    eng::LayerMask pickMask;
};

} // namespace game
