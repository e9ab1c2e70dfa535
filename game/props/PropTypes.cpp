#include "game/props/PropTypes.h"

#include "engine/core/Describe.h"
#include "game/props/DelayedBreak.h"
#include "game/props/FireGlow.h"
#include "game/props/InstantBreak.h"
#include "game/props/MovingPlatform.h"
#include "game/props/SlidingScenery.h"
#include "game/props/Spinners.h"
#include "game/props/SwingAndShake.h"
#include "game/props/WaterForces.h"
#include "game/props/WateringCan.h"

namespace game {

void registerPropTypes(eng::TypeRegistry& types)
{
    types.add<MovingPlatform>();
    types.add<BasicMovPlatform>();
    types.add<PlatformParent>();
    types.add<BorderWallScript>();
    types.add<Clouds>();
    types.add<WaterFallSuppress>();
    types.add<WaterPlayerCollide>();
    types.add<WateringCan>();
    types.add<BreakWoodPlatform>();
    types.add<TubeBreakTrigger>();
    types.add<BrokenTreeTrigger>();
    types.add<BreakRobotHand>();
    types.add<BrokenLevelArm>();
    types.add<ChandelierTrigger>();
    types.add<PlayerTriggerAnim>();
    types.add<GrassAnimate>();
    types.add<RotateObject>();
    types.add<RotateScript>();
    types.add<RotateObjectTo>();
    types.add<FireGlowScipt>();
    types.add<PointLightScript>();
    types.add<Explodion>();
}

} // namespace game
