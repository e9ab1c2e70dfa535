#pragma once
// The flying figure's controller: reads the keyboard or pad, faces left or right with the steering,
// and fires a projectile upward at each press of "Jump", alternating between its two shooting
// animations ("Shoot", then "Shoot2"). It moves nothing itself: Walk is empty, and whatever carries
// the figure (its body, a parent, an animation) lies outside it.
#include "engine/assets/SceneLoader.h"
#include "engine/core/Describe.h"

namespace eng {
class Body2D;
}

namespace game {

class Collision;
class FlyingAnimationScript;

class FlyingMovement : public eng::Component {
    EMBER_COMPONENT(FlyingMovement)
public:
    static constexpr float kShotRise = 0.5f;  // the projectile starts this far above the figure
    static constexpr float kRestBand = 0.01f; // a steering value this small is 0

    eng::Ref<eng::Body2D> rb;
    eng::Asset<eng::Prefab> bullet; // made at each shot
    float speed = 3;                // declared for the scene; nothing reads it
    int side = 1;                   // +1 faces right, -1 left
    float moveSpeed = 0;            // touch steering build-up (no touch flags are ever set)
    float getBackSpeed = 0;         // rate at which the steering value returns to 0

    void onCreate() override;
    void update() override;

    // Empty: the figure is moved by whatever carries it.
    void Walk(float speedValue);

    float steering() const { return inputValue; }

    static void describe(eng::TypeBuilder<FlyingMovement>& t);

private:
    void shoot();

    eng::Ref<Collision> coll; // declared; never set
    eng::Ref<FlyingAnimationScript> anim;
    bool Left = false;
    bool rightPressed = false, leftPressed = false;
    float inputValue = 0;
};

} // namespace game
