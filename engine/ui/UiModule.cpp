/*
 * Registers the UI component types and the font loader, and adds the UiSystem to a scene.
 */
#include "engine/ui/UiModule.h"

#include "engine/core/Describe.h"
#include "engine/core/Scene.h"
#include "engine/ui/ActiveSwitch.h"
#include "engine/ui/Button.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/Font.h"
#include "engine/ui/Image.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"

namespace eng {

void registerUiTypes(TypeRegistry& types)
{
    types.add<Canvas>();
    types.add<UiRect>();
    types.add<Image>();
    types.add<Text>();
    types.add<Button>();
    types.add<Toggle>();
    types.add<Slider>();
    types.add<ActiveSwitch>();
}

void registerUiLoaders(AssetDatabase& assets)
{
    registerFontLoader(assets);
}

// Has no failure path: the result is true and the error string stays untouched.
bool installUiSystems(Scene& scene, std::string& /*error*/)
{
    // The scene takes ownership; the pointer kept here serves to publish the same system under two
    // service interfaces.
    UiSystem* ui = scene.addSystem(std::make_unique<UiSystem>(scene));
    scene.setService<PointerListener>(ui);
    scene.setService<UiScriptHook>(ui);
    return true;
}

} // namespace eng
