/*
 * Registers the physics component types and sets up a scene's physics: the overload that loads the
 * settings file passes the result to the other one, which names the scene's layers and then adds
 * the PhysicsWorld.
 */
#include "engine/physics/PhysicsModule.h"

#include "engine/core/Scene.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"

namespace eng {

void registerPhysicsTypes(TypeRegistry& types)
{
    types.add<Body2D>();
    types.add<BoxCollider>();
    types.add<CircleCollider>();
    types.add<CapsuleCollider>();
}

bool installPhysics(Scene& scene, std::string& error)
{
    PhysicsSettings settings;
    if (!loadPhysicsSettings(scene.assets(), PhysicsSettings::kFile, settings, error))
        return false;
    installPhysics(scene, std::move(settings));
    return true;
}

void installPhysics(Scene& scene, PhysicsSettings settings)
{
    // The whole table is written, so a layer the settings leave unnamed gets an empty name. Must
    // run before the settings are moved into the world below.
    for (int i = 0; i < LayerTable::kCount; ++i)
        scene.layers().setName(i, settings.layerNames[size_t(i)]);
    scene.addSystem(std::make_unique<PhysicsWorld>(std::move(settings), scene.transformChanges()));
}

} // namespace eng
