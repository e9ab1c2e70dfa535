#pragma once
// Hooks of the giant paw's clips: its dust, the small shake and thud of its landing, the strike and
// the waking sounds.
#include "engine/core/Describe.h"

namespace eng {
class Animator;
class ParticleSystem;
} // namespace eng

namespace game {

class AudioManager;

class PawEvents : public eng::Component {
    EMBER_COMPONENT(PawEvents)
public:
    eng::Ref<eng::Animator> Camera; // trigger "smallShake"
    eng::Ref<AudioManager> Sounds;

    void onStart() override;
    void turnParticle();
    void turnOffParticle();
    void ShakeCamera();
    void AttackSound();
    void AwakeSound();

    static void describe(eng::TypeBuilder<PawEvents>& t);

private:
    eng::Ref<eng::ParticleSystem> particle;
};

} // namespace game
