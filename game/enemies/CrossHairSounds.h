#pragma once
// The sniper's crosshair sound hooks, called by the crosshair's animation events: the waiting tick
// while it aims, the shot (with a small camera shake) and its reappearance.
#include "engine/core/Describe.h"

namespace eng {
class Animator;
}

namespace game {

class AudioManager;

class CrossHairSounds : public eng::Component {
    EMBER_COMPONENT(CrossHairSounds)
public:
    eng::Ref<AudioManager> audio;    // the scene's first catalogue when left empty
    eng::Ref<eng::Animator> CamAnim; // the camera's animation: trigger "smallShake"

    void onCreate() override;
    // The waiting tick loops until the shot; a crosshair hidden without a shot (the hero left
    // through the stop zone, the room switched off) silences it too.
    void onDisable() override;

    void WaitingToShoot();
    void ShootSound();
    void IdleSound();

    static void describe(eng::TypeBuilder<CrossHairSounds>& t);

private:
    void play(const char* sound);
};

} // namespace game
