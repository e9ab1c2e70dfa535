#include "game/boss/BossTypes.h"

#include "engine/core/Describe.h"
#include "game/boss/BossCrystalCharge.h"
#include "game/boss/BossMarkers.h"
#include "game/boss/CatHeroScript.h"
#include "game/boss/CatMov.h"
#include "game/boss/OpenBossRoom.h"
#include "game/boss/PawEvents.h"
#include "game/boss/PawScript.h"
#include "game/boss/SoundInAnimator.h"
#include "game/boss/VideoCatSounds.h"

namespace game {

void registerBossTypes(eng::TypeRegistry& types)
{
    types.add<OpenBossRoom>();
    types.add<CatMov>();
    types.add<CatHeroScript>();
    types.add<BossCrystalCharge>();
    types.add<PawScript>();
    types.add<PawEvents>();
    types.add<SoundInAnimator>();
    types.add<BigCatHeroScript>();
    types.add<CatBossIdle>();
    types.add<VideoCatSounds>();
}

} // namespace game
