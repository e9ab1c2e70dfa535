#pragma once
// The UI module's entry points, called from the engine's module list.
#include <string>

namespace eng {

class TypeRegistry;
class AssetDatabase;
class Scene;

// Canvas, UiRect, Image, Text, Button, Toggle, Slider.
void registerUiTypes(TypeRegistry& types);
// Font assets.
void registerUiLoaders(AssetDatabase& assets);
// The scene's UiSystem, also as the scene's pointer listener and script hook. Install it after the
// render module so that canvases draw over the cameras.
bool installUiSystems(Scene& scene, std::string& error);

} // namespace eng
