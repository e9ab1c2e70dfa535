#pragma once
// The hero's surroundings probe: once per frame, small circles at the feet and both sides are tested
// against ground, border-wall and slippery layers, and the answers are published as flags.
#include "engine/core/Describe.h"
#include "engine/core/Layers.h"

namespace game {

class Collision : public eng::Component {
    EMBER_COMPONENT(Collision)
public:
    eng::LayerMask groundLayer;
    eng::LayerMask BorderWall;
    eng::LayerMask slipperyLayer;

    bool onGround = false;
    bool onWall = false;
    bool onRightSide = false;
    bool onLeftSide = false;
    bool onBorder = false;
    bool onRightBorder = false;
    bool onLeftBorder = false;
    bool onSlippery = false;
    bool onRightSlippery = false;
    bool onLeftSlippery = false;
    bool onCliff = false;
    int wallSide = 0;

    float collisionRadius = 0.25f; // side circles, and the bottom circle of the cliff test
    std::string mat;               // kept for level designers; nothing reads it
    eng::Vec2 bottomOffset{0, 0};
    eng::Vec2 rightOffset{0, 0};
    eng::Vec2 leftOffset{0, 0};

    // Radius of the feet circle for ground and slippery contact.
    static constexpr float kFeetRadius = 0.1f;

    void update() override;

    static void describe(eng::TypeBuilder<Collision>& t);

private:
    eng::Color debugCollisionColor{1, 0, 0, 1};
};

} // namespace game
