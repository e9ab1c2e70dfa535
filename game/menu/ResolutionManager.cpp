/*
 * Copies the platform's screen size into two statics shared by all instances; with no platform
 * service the earlier values stay, 0 at first.
 */
#include "game/menu/ResolutionManager.h"

#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/platform/Platform.h"

namespace game {

int ResolutionManager::ScreenWidth = 0;
int ResolutionManager::ScreenHeight = 0;
namespace {
// Hands StaticState a function that puts both sizes back to 0; the constant exists only to make
// this call during static initialisation.
const bool kFlagsRegistered = eng::StaticState::add([] {
    ResolutionManager::ScreenWidth = 0;
    ResolutionManager::ScreenHeight = 0;
});
} // namespace

void ResolutionManager::describe(eng::TypeBuilder<ResolutionManager>& t)
{
    // The instance is ignored: writing through one component changes the value for all.
    t.property<int>(
        "ScreenWidth", [](const ResolutionManager&) { return ScreenWidth; },
        [](ResolutionManager&, int v) { ScreenWidth = v; });
    t.property<int>(
        "ScreenHeight", [](const ResolutionManager&) { return ScreenHeight; },
        [](ResolutionManager&, int v) { ScreenHeight = v; });
}

void ResolutionManager::onStart()
{
    if (const eng::Platform* p = scene().service<eng::Platform>()) {
        ScreenWidth = p->screenWidth();
        ScreenHeight = p->screenHeight();
    }
}

} // namespace game
