#include "game/enemies/EnemyTypes.h"

#include "engine/core/Describe.h"
#include "game/enemies/Bats.h"
#include "game/enemies/CrossHairSounds.h"
#include "game/enemies/EyeRotate.h"
#include "game/enemies/GhostMoving.h"
#include "game/enemies/OrCat.h"
#include "game/enemies/Projectiles.h"
#include "game/enemies/RavensTrigger.h"
#include "game/enemies/Slime.h"
#include "game/enemies/SniperZones.h"
#include "game/enemies/SpikePatrol.h"
#include "game/enemies/WSShooting.h"

namespace game {

void registerEnemyTypes(eng::TypeRegistry& types)
{
    types.add<Shooting>();
    types.add<ShootingV2>();
    types.add<ShootScript>();
    types.add<OrCat>();
    types.add<OrcSound>();
    types.add<SlimeAttack>();
    types.add<DeadCollider>();
    types.add<SpikePatrol>();
    types.add<BatMoving>();
    types.add<BatSide>();
    types.add<BatHeadRotate>();
    types.add<BatTrigger>();
    types.add<EyeRotate>();
    types.add<AttackCollider>();
    types.add<StopAttackCollider>();
    types.add<AttackTrigger>();
    types.add<WSShooting>();
    types.add<PanicCollider>();
    types.add<CrossHairSounds>();
    types.add<GhostMoving>();
    types.add<RavensTrigger>();
}

} // namespace game
