#pragma once
// The charge pips, an optional aid for learning the charge: small embers over the hero, shown while
// it crouches for a jump, one lighting up as the charge reaches each level of the jump table
// (Levels, the values of Movement.jumpForce where the forces change). Off unless ChargePips is on;
// a run during which they were on (with the clock running) is marked as assisted ("Assisted" 1),
// and an assisted run never replaces the best.
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Describe.h"
#include "engine/render/Sprite.h"

#include <vector>

namespace eng {
class SpriteRenderer;
}

namespace game {

class Movement;

class ChargePips : public eng::Component {
    EMBER_COMPONENT(ChargePips)
public:
    bool ShowPips = false;                           // the switch; its default comes from chargePipsDefault()
    std::vector<eng::Ref<eng::SpriteRenderer>> Pips; // one per level, lowest first
    std::vector<int> Levels{11, 17, 23, 29, 35};
    eng::Asset<eng::Sprite> lit;
    eng::Asset<eng::Sprite> unlit;
    eng::Ref<Movement> move; // empty: the hero's, in this object's parents

    void onCreate() override;
    void update() override;

    // How many pips a charge level lights.
    int litCount(float jumpForce) const;

    static void describe(eng::TypeBuilder<ChargePips>& t);

private:
    void markAssisted();

    bool marked_ = false;
};

} // namespace game
