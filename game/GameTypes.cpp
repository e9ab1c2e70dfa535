// Registers the game's component types with the engine's registry, and resets the class-wide flags.
#include "game/GameTypes.h"

#include "engine/core/Describe.h"
#include "engine/core/StaticState.h"
#include "game/demo/DemoTicker.h"

namespace game {

void registerGameTypes(eng::TypeRegistry& types) { types.add<DemoTicker>(); }

void resetClassFlags() { eng::StaticState::resetAll(); }

} // namespace game
