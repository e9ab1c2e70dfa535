#pragma once
// The game's side of the engine's registries.
namespace eng {
class TypeRegistry;
}

namespace game {

// Adds every game component type.
void registerGameTypes(eng::TypeRegistry& types);
// Puts every class-wide flag back to its start value (tests; the game itself never calls it).
void resetClassFlags();

} // namespace game
