/*
 * Passes the static instance to the newest object, destroying the earlier holder and marking the
 * new one to survive scene loads.
 */
#include "game/menu/DontDestroy.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"

namespace game {

eng::Ref<DontDestroy> DontDestroy::instance;
namespace {
const bool kFlagsRegistered = eng::StaticState::add([] { DontDestroy::instance.reset(); });
} // namespace

void DontDestroy::describe(eng::TypeBuilder<DontDestroy>& t)
{
    t.readOnly<bool>("isInstance", [](const DontDestroy& d) { return instance.get() == &d; });
}

void DontDestroy::onCreate()
{
    DontDestroy* live = instance.get();
    if (live == this)
        return;
    if (live)
        scene().destroy(&live->object());
    instance = this;
    scene().dontDestroyOnLoad(&object());
}

// Only the current holder clears the reference; a replaced object destroyed after the handover
// must not erase its successor.
void DontDestroy::onDestroy()
{
    if (instance.get() == this)
        instance.reset();
}

} // namespace game
