#pragma once
// The bridge from the hero's state to its animation state machine: the probe and controller flags
// become animation parameters every frame; the controller calls it for the movement floats and
// for turning the pictures left or right.
#include "engine/core/Describe.h"

namespace eng {
class Animator;
class SpriteRenderer;
} // namespace eng

namespace game {

class Movement;
class Collision;
class AudioManager;

class AnimationScript : public eng::Component {
    EMBER_COMPONENT(AnimationScript)
public:
    eng::Ref<eng::SpriteRenderer> sr;
    eng::Ref<eng::SpriteRenderer> fsr;
    eng::Ref<eng::SpriteRenderer> fExsr;
    eng::Ref<eng::SpriteRenderer> Hat;
    eng::Ref<AudioManager> Sounds;

    void onCreate() override;
    void update() override;

    void SetHorizontalMovement(float x, float y, float xVel, float yVel);
    // +1 faces right (unmirrored); any other value faces left.
    void Flip(int side);
    void SetTrigger(std::string trigger);
    void WalkSound();

    static void describe(eng::TypeBuilder<AnimationScript>& t);

private:
    eng::Ref<eng::Animator> anim;
    eng::Ref<Movement> move;
    eng::Ref<Collision> coll;
};

} // namespace game
