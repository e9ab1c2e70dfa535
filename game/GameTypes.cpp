// Registers the game's component types with the engine's registry, and resets the class-wide flags.
#include "game/GameTypes.h"

#include "engine/core/Describe.h"
#include "engine/core/StaticState.h"

namespace game {

void registerGameTypes(eng::TypeRegistry& /*types*/) {}

void resetClassFlags() { eng::StaticState::resetAll(); }

} // namespace game
