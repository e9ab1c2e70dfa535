#pragma once
// The animation layer's entry points, called from engine/runtime/EngineModules.cpp.
namespace eng {

class TypeRegistry;
class AssetDatabase;
class Scene;

// Animator, ParticleSystem, LogOnEvent.
void registerAnimTypes(TypeRegistry& types);
// Animator controllers and clips (anims/*.json).
void registerAnimLoaders(AssetDatabase& assets);
// The AnimationSystem (FramePhase::Animate).
void installAnimSystems(Scene& scene);

} // namespace eng
