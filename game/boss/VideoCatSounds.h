#pragma once
// Sound hooks of the lair's wake-up scene: a jump, breaking glass, the explosion that ends the zone
// music (the boss music follows 3 s later: the only place it starts) and a flying stick.
#include "engine/core/Describe.h"

namespace game {

class AudioManager;

class VideoCatSounds : public eng::Component {
    EMBER_COMPONENT(VideoCatSounds)
public:
    static constexpr float kMusicDelay = 3;     // seconds from the explosion to the boss music
    static constexpr float kStickFlight = 3.5f; // seconds the stick whirs before it lands

    eng::Ref<AudioManager> sound;
    eng::Ref<eng::Object> BrickParticle; // the bricks flying during the explosion

    void CVJump();
    void CVGlassBroke();
    void CVExplodion();
    void SVStickFly();
    eng::Routine ExplodionEnd();
    eng::Routine StickFlyEnd();

    static void describe(eng::TypeBuilder<VideoCatSounds>& t);
};

} // namespace game
