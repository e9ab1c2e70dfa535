/*
 * Earns an achievement once per stored key: a number out of range is logged and refused, and a key
 * already at 1 ends the call before any pop-up.
 */
#include "game/menu/EarnAchievement.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "game/menu/ShowAchievement.h"
#include "game/world/ProgressKeys.h"

namespace game {

bool earnAchievement(eng::Scene& scene, int k, ShowAchievement* popup)
{
    if (k < 1 || k > int(keys::Achievement.size())) {
        eng::Log::error("earnAchievement: no achievement " + std::to_string(k) + " (1 to 10)");
        return false;
    }
    // Numbers start at 1 and indices at 0, so achievement 4 uses key index 3 and pop-up item 3.
    const IntKey key = keys::Achievement[size_t(k - 1)];
    if (get(scene.prefs(), key) == 1)
        return false;
    if (!popup)
        popup = scene.findObjectOfType<ShowAchievement>();
    if (popup)
        popup->ShowNewItem(k - 1);
    else
        eng::Log::warning("earnAchievement: no ShowAchievement in the scene for achievement " +
                          std::to_string(k));
    set(scene.prefs(), key, 1);
    return true;
}

} // namespace game
