// One place that knows every engine module. A new module adds its three lines here.
#include "engine/platform/EngineModules.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"

namespace eng {

void registerEngineTypes(TypeRegistry& /*types*/)
{
}

void registerEngineLoaders(AssetDatabase& assets)
{
    registerPrefabLoader(assets);
}

bool installEngineSystems(Scene& /*scene*/, Engine* /*engine*/, std::string& /*error*/)
{
    return true;
}

} // namespace eng
