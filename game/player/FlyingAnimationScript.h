#pragma once
// The flying figure's picture: passes the steering to the animator ("HorizontalAxis"), fires its
// shooting triggers and mirrors the sprite to face left.
#include "engine/core/Describe.h"

#include <string>

namespace eng {
class Animator;
class SpriteRenderer;
} // namespace eng

namespace game {

class FlyingMovement;

class FlyingAnimationScript : public eng::Component {
    EMBER_COMPONENT(FlyingAnimationScript)
public:
    eng::Ref<eng::SpriteRenderer> sr;

    void onCreate() override;

    // Only x is used: "HorizontalAxis" = x.
    void SetHorizontalMovement(float x, float y, float xVel, float yVel);
    void SetTrigger(std::string trigger);
    // Mirrored for any side but +1.
    void Flip(int side);

    static void describe(eng::TypeBuilder<FlyingAnimationScript>& t);

private:
    eng::Ref<eng::Animator> anim;
    eng::Ref<FlyingMovement> move;
};

} // namespace game
