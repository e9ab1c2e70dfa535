#include "game/world/WorldTypes.h"

#include "engine/core/Describe.h"
#include "game/world/AutoPause.h"
#include "game/world/BoundaryManager.h"
#include "game/world/CameraFollow.h"
#include "game/world/CameraShake.h"
#include "game/world/CheckPlayerPos.h"
#include "game/world/CrystalCounter.h"
#include "game/world/CrystalScript.h"
#include "game/world/DeadStats.h"
#include "game/world/DrawOnTop.h"
#include "game/world/FinalStats.h"
#include "game/world/LevelManager.h"
#include "game/world/LevelNameScript.h"
#include "game/world/OutOfWorld.h"
#include "game/world/PauseWhileOpen.h"
#include "game/world/PowerUpCrystal.h"
#include "game/world/SaveDisable.h"
#include "game/world/SavePoint.h"
#include "game/world/TestCamera.h"
#include "game/world/TimeManager.h"
#include "game/world/TimerCountdown.h"

namespace game {

void registerWorldTypes(eng::TypeRegistry& types)
{
    types.add<LevelManager>();
    types.add<BoundaryManager>();
    types.add<CheckPlayerPos>();
    types.add<CameraFollow>();
    types.add<TestCamera>();
    types.add<TimeManager>();
    types.add<TimerCountdown>();
    types.add<OutOfWorld>();
    types.add<SavePoint>();
    types.add<SaveDisable>();
    types.add<AutoPause>();
    types.add<PauseWhileOpen>();
    types.add<DeadStats>();
    types.add<DrawOnTop>();
    types.add<FinalStats>();
    types.add<CrystalScript>();
    types.add<CrystalCounter>();
    types.add<PowerUpCrystal>();
    types.add<CameraShake>();
    types.add<LevelNameScript>();
}

} // namespace game
