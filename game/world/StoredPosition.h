#pragma once
// A position read from the progress store, checked before the hero is put there: a value that is not
// finite, or that lies outside every room of the world, would drop the hero outside it for good.
#include "engine/core/Math.h"

namespace eng {
class Scene;
}

namespace game {

// `stored` when it is finite and inside the box around the rooms of the scene's LevelManager (any
// finite position in a scene without rooms); otherwise `fallback` (where the scene starts the hero),
// said in one line that names the keys (`what`, e.g. "posX/posY").
eng::Vec2 checkedStoredPosition(eng::Scene& scene, eng::Vec2 stored, eng::Vec2 fallback, const char* what);

} // namespace game
