// One place that knows every engine module. A new module adds its three lines here.
#include "engine/runtime/EngineModules.h"

#include "engine/anim/AnimModule.h"
#include "engine/assets/SceneLoader.h"
#include "engine/audio/AudioModule.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundClip.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/physics/PhysicsModule.h"
#include "engine/render/RenderModule.h"
#include "engine/render/Texture.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/SimulatedAdService.h"
#include "engine/tiled/TiledImport.h"
#include "engine/assets/TiledMap.h"
#include "engine/ui/UiModule.h"

namespace eng {
namespace {

// The sound output the configuration asks for: --audio-out renders into its file; --mute, headless
// runs and no engine (tools, tests) are silent; otherwise the system's sound device.
AudioOptions audioOptions(const Engine* engine)
{
    AudioOptions options;
    const EngineConfig* config = engine ? &engine->config() : nullptr;
    if (config && !config->audioOut.empty()) {
        options.output = AudioOptions::Output::Loopback;
        options.recordFile = config->audioOut;
    } else if (config && !config->mute && !config->headless) {
        options.output = AudioOptions::Output::Device;
    }
    return options;
}

} // namespace

void registerEngineTypes(TypeRegistry& types)
{
    registerPhysicsTypes(types);
    registerAudioTypes(types);
    registerAnimTypes(types);
    registerRenderTypes(types);
    registerUiTypes(types);
    registerTiledTypes(types);
}

void registerEngineLoaders(AssetDatabase& assets)
{
    registerPrefabLoader(assets);
    registerAudioLoaders(assets);
    registerAnimLoaders(assets);
    registerRenderLoaders(assets);
    registerUiLoaders(assets);
    registerTiledLoaders(assets);
    // What an asynchronous scene load reads and decodes off the main thread: files whose loaders
    // need neither the scene nor the GL context.
    assets.allowBackgroundLoad<Prefab>("prefabs/", ".json");
    assets.allowBackgroundLoad<TiledMap>("", ".tmj");
    assets.allowBackgroundLoad<Texture>("", ".png");
    assets.allowBackgroundLoad<SoundClip>("", ".wav");
    assets.allowBackgroundLoad<SoundClip>("", ".ogg");
}

bool installEngineSystems(Scene& scene, Engine* engine, std::string& error)
{
    if (!installPhysics(scene, error))
        return false;
    installAnimSystems(scene);
    if (!installRenderSystem(scene, error))
        return false;
    if (!installAudioSystem(scene, audioOptions(engine), error))
        return false;
    if (!installUiSystems(scene, error))
        return false;
    if (!installAdService(scene, engine, error))
        return false;
    if (!installTiledImport(scene, error))
        return false;
    return true;
}

} // namespace eng
