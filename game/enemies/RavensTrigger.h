#pragma once
// A flock of ravens that takes off when the hero comes near: it plays its take-off animation and
// "CrowFly", flies toward its anchor at 10 units per second and is gone 3 s after taking off.
#include "engine/core/Describe.h"

namespace eng {
class Animator;
}

namespace game {

class RavensTrigger : public eng::Component {
    EMBER_COMPONENT(RavensTrigger)
public:
    eng::Ref<eng::Object> FlySpot; // where the flock flies
    eng::Ref<eng::Animator> anim;  // trigger "Fly"
    bool fly = false;              // the flock has taken off

    void onEnable() override;
    void update() override;
    void onTriggerEnter(const eng::Contact& c) override;

    eng::Routine DestryoCrow();

    static void describe(eng::TypeBuilder<RavensTrigger>& t);

private:
    double goneAt_ = 0; // game-clock time at which the flock is removed
};

} // namespace game
