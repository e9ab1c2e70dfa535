#pragma once
// The enemies: ogre, slimes, spikes, bats and eyes, the sniper, the ghost, the ravens.
namespace eng {
class TypeRegistry;
}

namespace game {

void registerEnemyTypes(eng::TypeRegistry& types);

} // namespace game
