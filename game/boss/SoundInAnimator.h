#pragma once
// Sound hooks of the boss's charge, laser, power-up and fly-away clips. It reaches the scene's sound
// catalogue afresh at every call.
#include "engine/core/Describe.h"

namespace game {

class SoundInAnimator : public eng::Component {
    EMBER_COMPONENT(SoundInAnimator)
public:
    static constexpr float kChargeLength = 2.2f; // seconds the charge sounds before it is cut

    void ChargeSound();
    eng::Routine StopCharge();
    void Laser();
    void PowerUp();
    void FlyAway();

    static void describe(eng::TypeBuilder<SoundInAnimator>& t);

private:
    void play(const char* name);
    void stop(const char* name);
};

} // namespace game
