#include "game/player/PlayerTypes.h"

#include "engine/core/Describe.h"
#include "game/player/AnimationScript.h"
#include "game/player/BetterJumping.h"
#include "game/player/Collision.h"
#include "game/player/DebugPlayer.h"
#include "game/player/DestroyAfter.h"
#include "game/player/DeveloperOnly.h"
#include "game/player/FlyingAnimationScript.h"
#include "game/player/FlyingMovement.h"
#include "game/player/HealthBar.h"
#include "game/player/Movement.h"
#include "game/player/TouchControls.h"
#include "game/player/WalkingSound.h"

namespace game {

void registerPlayerTypes(eng::TypeRegistry& types)
{
    types.add<Collision>();
    types.add<Movement>();
    types.add<BetterJumping>();
    types.add<AnimationScript>();
    types.add<HealthBar>();
    types.add<TouchControls>();
    types.add<WalkingSound>();
    types.add<FlyingMovement>();
    types.add<FlyingAnimationScript>();
    types.add<DebugPlayer>();
    types.add<DeveloperOnly>();
    types.add<DestroyAfter>();
}

} // namespace game
