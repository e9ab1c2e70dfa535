#pragma once
// The drawing module's entries for engine/runtime/EngineModules.cpp.
#include <string>

namespace eng {

class TypeRegistry;
class AssetDatabase;
class Scene;

// Camera, SpriteRenderer.
void registerRenderTypes(TypeRegistry& types);
// Sprite, Texture, SpriteAtlas, Shader.
void registerRenderLoaders(AssetDatabase& assets);
// The scene's RenderSystem, with the sorting layers of settings/render.json (the defaults when the
// file is missing); false with one line when the file is broken.
bool installRenderSystem(Scene& scene, std::string& error);

} // namespace eng
