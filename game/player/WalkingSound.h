#pragma once
// A footstep from the object's own sound source with a little random pitch, called by an
// animation event of the walking clip.
#include "engine/audio/SoundClip.h"
#include "engine/core/Describe.h"

namespace eng {
class SoundSource;
}

namespace game {

class WalkingSound : public eng::Component {
    EMBER_COMPONENT(WalkingSound)
public:
    eng::Asset<eng::SoundClip> WalkingClip; // kept for designers; the source holds the clip
    float pitch = 1;
    float pitchVariance = 0.1f;

    void onCreate() override;
    void Walk();

    static void describe(eng::TypeBuilder<WalkingSound>& t)
    {
        t.field("WalkingClip", &WalkingSound::WalkingClip);
        t.field("pitch", &WalkingSound::pitch);
        t.field("pitchVariance", &WalkingSound::pitchVariance);
        t.method("Walk", &WalkingSound::Walk);
    }

private:
    eng::Ref<eng::SoundSource> soundWalk;
};

} // namespace game
