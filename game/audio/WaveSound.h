#pragma once
// Water lapping at a shore or a pool: one wave from its own source every 3 or 4 s of game time, each
// at a slightly different pitch. The first comes `WTimer` seconds after the scene starts.
#include "engine/assets/AssetDatabase.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Describe.h"

namespace eng {
class SoundClip;
} // namespace eng

namespace game {

class WaveSound : public eng::Component {
    EMBER_COMPONENT(WaveSound)
public:
    eng::Asset<eng::SoundClip> WaveClip; // not read: the source's own clip plays
    eng::Ref<eng::SoundSource> WaveSource;
    float WTimer = 5;           // seconds until the next wave
    float pitch = 1;            // base pitch
    float pitchVariance = 0.1f; // relative pitch spread

    void update() override;
    void WaveTime();

    static void describe(eng::TypeBuilder<WaveSound>& t)
    {
        t.field("WaveClip", &WaveSound::WaveClip).field("WaveSource", &WaveSound::WaveSource);
        t.field("WTimer", &WaveSound::WTimer).field("pitch", &WaveSound::pitch);
        t.field("pitchVariance", &WaveSound::pitchVariance);
        t.method("WaveTime", &WaveSound::WaveTime);
    }
};

} // namespace game
