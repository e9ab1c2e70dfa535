#include "engine/audio/AudioModule.h"

#include "engine/audio/AudioSystem.h"
#include "engine/audio/MixerFade.h"
#include "engine/audio/MixerGroup.h"
#include "engine/audio/SoundClip.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/runtime/Engine.h"

#include <filesystem>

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

bool installAudioSystem(Scene& scene, Engine* engine, std::string& error)
{
    const EngineConfig* config = engine ? &engine->config() : nullptr;
    AssetDatabase& assets = scene.assets();
    Asset<Mixer> mixer;
    std::error_code ec;
    if (std::filesystem::exists(assets.resolve(kMixerPath), ec)) {
        mixer = assets.load<Mixer>(kMixerPath, error);
        if (!mixer)
            return false;
    } else {
        Log::warning(std::string(kMixerPath) +
                     ": not found; using the built-in mixer (master, effects, music)");
        mixer = assets.put<Mixer>(kMixerPath, std::make_shared<const Mixer>(Mixer::makeDefault()));
    }

    AudioOptions options;
    if (config && !config->audioOut.empty()) {
        options.output = AudioOptions::Output::Loopback;
        options.recordFile = config->audioOut;
    } else if (config && !config->mute && !config->headless) {
        options.output = AudioOptions::Output::Device;
    }
    std::unique_ptr<AudioSystem> audio = AudioSystem::create(scene.time(), mixer.shared(), options, error);
    if (!audio) {
        error = "--audio-out: " + error;
        return false;
    }
    scene.addSystem(std::move(audio));
    return true;
}

} // namespace eng
