/*
 * Connects the drawing code to the engine: it registers the component types and asset loaders,
 * then builds a scene's RenderSystem from the layer settings and gives it the collider outlines as
 * its debug hook.
 */
#include "engine/render/RenderModule.h"

#include "engine/core/Describe.h"
#include "engine/core/Scene.h"
#include "engine/render/Camera.h"
#include "engine/render/ColliderDebugDraw.h"
#include "engine/render/RenderSystem.h"
#include "engine/render/Shader.h"
#include "engine/render/SpriteRenderer.h"


namespace eng {

namespace {
constexpr const char* kSettingsPath = "settings/render.json";
}

void registerRenderTypes(TypeRegistry& types)
{
    types.add<Camera>();
    types.add<SpriteRenderer>();
}

void registerRenderLoaders(AssetDatabase& assets)
{
    registerSpriteLoaders(assets);
    registerShaderLoader(assets);
}

bool installRenderSystem(Scene& scene, std::string& error)
{
    SortingLayers layers;
    std::string text, readError;
    // A file that is absent leaves the default layers in place. One that exists but cannot be read
    // is an error, so a damaged setup is not hidden behind the defaults.
    if (scene.assets().readText(kSettingsPath, text, readError)) {
        if (!SortingLayers::parse(text, kSettingsPath, layers, error))
            return false;
    } else if (scene.assets().exists(kSettingsPath)) {
        error = readError;
        return false;
    }
    RenderSystem* rs = scene.addSystem(std::make_unique<RenderSystem>(std::move(layers)));
    rs->setDebugHook(std::make_unique<ColliderDebugDraw>(scene));
    return true;
}

} // namespace eng
