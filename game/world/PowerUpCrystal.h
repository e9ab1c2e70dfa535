#pragma once
// The power-up crystal shown after the boss: touching it fades the screen to black 5 s later, unless
// the crystal's object is switched off first (the completion sequence then brings its own fade).
#include "engine/core/Describe.h"

namespace eng {
class Animator;
}

namespace game {

class PowerUpCrystal : public eng::Component {
    EMBER_COMPONENT(PowerUpCrystal)
public:
    eng::Ref<eng::Animator> BlackScreen; // the full-screen fade (trigger "FadeIn")

    void onTriggerEnter(const eng::Contact& c) override;
    eng::Routine FadeLater();

    static void describe(eng::TypeBuilder<PowerUpCrystal>& t);
};

} // namespace game
