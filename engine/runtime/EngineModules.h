#pragma once
// The engine's own modules: their component types, asset loaders, scene systems and services.
#include <string>

namespace eng {

class Engine;
class TypeRegistry;
class AssetDatabase;
class Scene;

// Every engine component type.
void registerEngineTypes(TypeRegistry& types);
// Every engine asset loader.
void registerEngineLoaders(AssetDatabase& assets);
// Every scene system (physics, animation, audio, ...) into a new scene; `settingsOk` false with a
// line in `error` when a settings file is broken.
bool installEngineSystems(Scene& scene, Engine* engine, std::string& error);

} // namespace eng
