/*
 * Hooks the animation layer into the engine's type registry, asset database and scenes, which stay
 * unaware of the concrete classes.
 */
#include "engine/anim/AnimModule.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/Animator.h"
#include "engine/anim/LogOnEvent.h"
#include "engine/anim/ParticleSystem.h"
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Scene.h"

namespace eng {

void registerAnimTypes(TypeRegistry& types)
{
    types.add<Animator>();
    types.add<ParticleSystem>();
    types.add<LogOnEvent>();
}

void registerAnimLoaders(AssetDatabase& assets)
{
    assets.registerLoader<AnimatorController>(loadAnimatorController);
    assets.registerLoader<AnimationClip>(loadAnimationClip);
}

void installAnimSystems(Scene& scene)
{
    // Guarded so that a repeated call keeps the existing system, whose lists hold the components
    // already enabled.
    if (!scene.system<AnimationSystem>())
        scene.addSystem(std::make_unique<AnimationSystem>());
}

} // namespace eng
