// Registers the game's component types with the engine's registry, and resets the class-wide flags.
#include "game/GameTypes.h"

#include "engine/core/Describe.h"
#include "engine/core/StaticState.h"
#include "game/ads/ADSmanager.h"
#include "game/audio/SoundCatalogue.h"
#include "game/demo/DemoTicker.h"
#include "game/player/AnimationScript.h"
#include "game/player/BetterJumping.h"
#include "game/player/Collision.h"
#include "game/player/HealthBar.h"
#include "game/player/Movement.h"
#include "game/player/WalkingSound.h"
#include "game/world/LevelManager.h"

namespace game {

void registerGameTypes(eng::TypeRegistry& types)
{
    types.add<DemoTicker>();
    types.add<AudioManager>();
    types.add<MainMenuSounds>();
    types.add<Collision>();
    types.add<Movement>();
    types.add<BetterJumping>();
    types.add<AnimationScript>();
    types.add<HealthBar>();
    types.add<WalkingSound>();
    types.add<LevelManager>();
    types.add<ADSmanager>();
}

void resetClassFlags() { eng::StaticState::resetAll(); }

} // namespace game
