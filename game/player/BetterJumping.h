#pragma once
// Heavier falls than rises: the hero body's gravity scale, chosen once per physics step.
#include "engine/core/Describe.h"

namespace eng {
class Body2D;
}

namespace game {

class Movement;

class BetterJumping : public eng::Component {
    EMBER_COMPONENT(BetterJumping)
public:
    float fallMultiplier = 2.5f;
    float lowJumpMultiplier = 2;

    void onCreate() override;
    void physicsUpdate() override;

    static void describe(eng::TypeBuilder<BetterJumping>& t)
    {
        t.field("fallMultiplier", &BetterJumping::fallMultiplier);
        t.field("lowJumpMultiplier", &BetterJumping::lowJumpMultiplier);
    }

private:
    eng::Ref<eng::Body2D> rb;
    eng::Ref<Movement> move;
};

} // namespace game
