#pragma once
// The trigger at the top of the climb. Reaching it stops the run clock; with all six crystals the
// power-up crystal on its pedestal shatters and the opening plays: its events sound the explosion
// and start the block of rooms sliding in from the left under a long camera shake.
#include "engine/core/Describe.h"

namespace eng {
class Animator;
}

namespace game {

class AudioManager;
class TimerCountdown;

class OpenBossRoom : public eng::Component {
    EMBER_COMPONENT(OpenBossRoom)
public:
    eng::Ref<eng::Animator> anim;    // the opening (trigger "Start"); the object's own
    eng::Ref<eng::Animator> CamAnim; // the camera's (boolean "LongShake")
    eng::Ref<AudioManager> audio;
    eng::Ref<eng::Object> PWCrystal; // the power-up crystal on its pedestal
    eng::Ref<eng::Object> Rooms;     // the block that slides into place, left of x = 0
    int speed = 1;                   // units per second
    bool AllCrystals = false;        // all six crystals collected (never set back)
    eng::Ref<TimerCountdown> Timer;  // the run clock

    void onStart() override;
    void update() override;
    void onTriggerEnter(const eng::Contact& c) override;

    void Explode();
    void StartMoving();

    bool sliding() const { return movRooms; }
    bool opened() const { return began; }

    static void describe(eng::TypeBuilder<OpenBossRoom>& t);

private:
    void Count();

    bool movRooms = false;
    bool began = false;
};

} // namespace game
