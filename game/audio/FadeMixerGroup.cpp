#include "game/audio/FadeMixerGroup.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/Decibels.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/platform/AdService.h"
#include "game/world/ProgressKeys.h"

#include <algorithm>

namespace game {

namespace {
constexpr float kMinGain = 0.0001f; // -80 dB
constexpr float kMaxGain = 1.0f;    // 0 dB

// The gain after `elapsed` of `duration` seconds, from `start` toward the clamped target.
float gainAt(float start, float targetVolume, float elapsed, float duration)
{
    const float target = std::clamp(targetVolume, kMinGain, kMaxGain);
    const float t = std::min(1.0f, elapsed / duration);
    // The last step lands on the target itself, not on a rounded blend of it.
    return t >= 1.0f ? target : start + (target - start) * t;
}

// A fade leaves the level alone while an advert has the sound muted, and while the player's
// switch for that group is off: it never makes either audible.
bool held(eng::Scene& scene, const std::string& exposedParam)
{
    if (const eng::AdService* ads = scene.service<eng::AdService>(); ads && ads->isShowing())
        return true;
    if (exposedParam == "MusicVolume")
        return get(scene.prefs(), keys::OffMusic) == 1;
    if (exposedParam == "SoundVolume")
        return get(scene.prefs(), keys::OffSound) == 1;
    return false;
}
} // namespace

eng::Routine FadeMixerGroup::StartFade(eng::Scene& scene, std::string exposedParam, float duration,
                                       float targetVolume)
{
    eng::AudioSystem* mixer = scene.system<eng::AudioSystem>();
    float currentDb = 0;
    if (!mixer || !mixer->getFloat(exposedParam, currentDb))
        co_return;
    const float start = eng::decibelsToGain(currentDb);
    float elapsed = 0;
    while (elapsed < duration) {
        elapsed += scene.time().deltaTime();
        if (!held(scene, exposedParam))
            mixer->setFloat(exposedParam,
                            eng::gainToDecibels(gainAt(start, targetVolume, elapsed, duration)));
        co_await eng::nextFrame();
    }
}

} // namespace game
