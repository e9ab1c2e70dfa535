#pragma once
// A position read from the progress store, checked before the hero is put there: a value that is not
// finite, or that lies outside every room of the world, would drop the hero outside it for good.
namespace eng {
class Scene;
}

namespace game {

// Leaves (x, y) as they are when finite and inside the box around the rooms of the scene's
// LevelManager (any finite position in a scene without rooms); otherwise sets the start position
// and says so in one line, naming the keys (`what`, e.g. "posX/posY").
void checkStoredPosition(eng::Scene& scene, float& x, float& y, const char* what);

} // namespace game
