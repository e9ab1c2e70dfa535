#pragma once
// A hit-point count shown on an on-screen slider (the hero's and the boss's).
#include "engine/core/Describe.h"

namespace eng {
class Slider;
}

namespace game {

class HealthBar : public eng::Component {
    EMBER_COMPONENT(HealthBar)
public:
    eng::Ref<eng::Slider> slider;

    // Maximum = health, then value = health.
    void MaxHealth(int health);
    void SetHealth(int health);

    static void describe(eng::TypeBuilder<HealthBar>& t);
};

} // namespace game
