/*
 * Decides whether a stored position can be used by testing it against one box that encloses the
 * room colliders listed by the LevelManager.
 */
#include "game/world/StoredPosition.h"

#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "game/world/LevelManager.h"

#include <cmath>
#include <string>
#include <vector>

namespace game {

eng::Vec2 checkedStoredPosition(eng::Scene& scene, eng::Vec2 stored, eng::Vec2 fallback, const char* what)
{
    const float x = stored.x, y = stored.y;
    bool inside = std::isfinite(x) && std::isfinite(y);
    if (inside) {
        static const std::vector<eng::Ref<eng::Object>> kNoRooms;
        const LevelManager* level = scene.findObjectOfType<LevelManager>();
        bool anyRoom = false;
        eng::Bounds world;
        // Rooms that are gone or have no box are skipped. The first box replaces the default
        // bounds, and later ones widen them. Rooms spanning heights 0 to 10 and 20 to 30 give 0 to
        // 30, so a height of 15 in the gap passes while 31 does not.
        for (const eng::Ref<eng::Object>& room : level ? level->Boundarys : kNoRooms) {
            const eng::BoxCollider* box = room ? room->getComponent<eng::BoxCollider>() : nullptr;
            if (!box)
                continue;
            eng::Bounds b = box->bounds();
            world.min = anyRoom ? glm::min(world.min, b.min) : b.min;
            world.max = anyRoom ? glm::max(world.max, b.max) : b.max;
            anyRoom = true;
        }
        // Without a single room box there is nothing to test against, so a finite position is
        // accepted.
        inside = !anyRoom || world.contains({x, y});
    }
    if (inside)
        return stored;
    eng::Log::warning(std::string("stored position ") + what + " (" + std::to_string(x) + ", " +
                      std::to_string(y) + ") is not in the world; the hero starts at its start position");
    return fallback;
}

} // namespace game
