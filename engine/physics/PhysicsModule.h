#pragma once
// The physics module's part of the engine's module list (engine/runtime/EngineModules.cpp).
#include "engine/physics/PhysicsSettings.h"

#include <string>

namespace eng {

class Scene;
class TypeRegistry;

// Body2D, BoxCollider, CircleCollider, CapsuleCollider.
void registerPhysicsTypes(TypeRegistry& types);
// Reads settings/physics.json of the scene's asset folder, names the scene's layers and adds the
// PhysicsWorld; false with one line in `error` when the file is missing or broken (nothing is added).
bool installPhysics(Scene& scene, std::string& error);
// The same with settings made in code (tests, benchmarks).
void installPhysics(Scene& scene, PhysicsSettings settings);

} // namespace eng
