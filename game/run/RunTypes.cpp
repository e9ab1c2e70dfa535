/*
 * Adds the run components to the registry passed in, one call per type; a new run component needs
 * its own line here to be registered with them.
 */
#include "game/run/RunTypes.h"

#include "engine/core/Describe.h"
#include "game/run/ChargePips.h"
#include "game/run/FallLedger.h"
#include "game/run/GhostRecorder.h"
#include "game/run/GhostRunner.h"
#include "game/run/RunSplits.h"
#include "game/run/RunSummary.h"
#include "game/run/SplitsView.h"

namespace game {

void registerRunTypes(eng::TypeRegistry& types)
{
    types.add<RunSplits>();
    types.add<SplitsView>();
    types.add<GhostRecorder>();
    types.add<GhostRunner>();
    types.add<FallLedger>();
    types.add<RunSummary>();
    types.add<ChargePips>();
}

} // namespace game
