/*
 * Registers the audio component types and asset loaders, then builds the audio system a scene
 * runs. The loaders must be registered before the install step, which loads the mixer through the
 * asset database.
 */
#include "engine/audio/AudioModule.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerFade.h"
#include "engine/audio/MixerGroup.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

namespace eng {

void registerAudioTypes(TypeRegistry& types)
{
    types.add<SoundSource>();
    types.add<MixerFade>();
}

void registerAudioLoaders(AssetDatabase& assets)
{
    assets.registerLoader<Mixer>(loadMixer);
    assets.registerLoader<MixerGroup>(loadMixerGroup);
    assets.registerLoader<SoundClip>(loadSoundClip);
}

bool installAudioSystem(Scene& scene, const AudioOptions& options, std::string& error)
{
    AssetDatabase& assets = scene.assets();
    Asset<Mixer> mixer;
    // Only a missing file falls back to the built-in mixer; one that exists but fails to load
    // stops the install with the loader's error.
    if (assets.exists(kMixerPath)) {
        mixer = assets.load<Mixer>(kMixerPath, error);
        if (!mixer)
            return false;
    } else {
        Log::warning(std::string(kMixerPath) +
                     ": not found; using the built-in mixer (master, effects, music)");
        mixer = assets.put<Mixer>(kMixerPath, std::make_shared<const Mixer>(Mixer::makeDefault()));
    }

    // Null comes only from the loopback output, since a device that won't open falls back to
    // silence, hence the option name put before the error.
    std::unique_ptr<AudioSystem> audio = AudioSystem::create(scene.time(), mixer.shared(), options, error);
    if (!audio) {
        error = "--audio-out: " + error;
        return false;
    }
    scene.addSystem(std::move(audio));
    return true;
}

} // namespace eng
