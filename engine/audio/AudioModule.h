#pragma once
// The sound module's entries for the engine's module list.
#include <string>

namespace eng {

class TypeRegistry;
class AssetDatabase;
class Scene;
struct AudioOptions;

// SoundSource, MixerFade.
void registerAudioTypes(TypeRegistry& types);
// Mixer, MixerGroup and SoundClip loaders.
void registerAudioLoaders(AssetDatabase& assets);
// Adds the scene's AudioSystem, running the mixer of settings/mixer.json (the built-in master,
// effects and music groups when the file is missing), with the output `options` choose. False with
// one line when the mixer file is broken or the mix file cannot be made.
bool installAudioSystem(Scene& scene, const AudioOptions& options, std::string& error);

} // namespace eng
