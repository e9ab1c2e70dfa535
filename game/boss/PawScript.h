#pragma once
// A lunging paw: made facing the hero, it waits 3 s, lunges along that first aim for 1.5 s and
// vanishes. A paw the hero touches while it aims is spent: its hit zone goes off and it strikes
// where it stands instead of lunging.
#include "engine/core/Describe.h"

namespace eng {
class Animator;
class Body2D;
class Collider;
} // namespace eng

namespace game {

class PawScript : public eng::Component {
    EMBER_COMPONENT(PawScript)
public:
    static constexpr float kAim = 3;      // seconds motionless before the lunge
    static constexpr float kLunge = 1.5f; // seconds of flight before it vanishes

    float speed = 15;             // units per second
    eng::Ref<eng::Animator> anim; // trigger "Attack"
    eng::Ref<eng::Collider> coll; // its trigger

    void onStart() override;
    void onTriggerEnter(const eng::Contact& c) override;
    eng::Routine Attack();

    static void describe(eng::TypeBuilder<PawScript>& t);

private:
    eng::Ref<eng::Body2D> rb;
    eng::Ref<eng::Object> target;
    eng::Ref<eng::Object> RotateToTarget;
    eng::Vec2 moveDirection{0, 0};
    bool lunging_ = false;
};

} // namespace game
