#include "game/run/RunEnd.h"

#include "engine/core/Scene.h"
#include "engine/platform/ProgressStore.h"
#include "game/run/GhostRecorder.h"
#include "game/run/RunRecord.h"
#include "game/run/RunSplits.h"

namespace game {

bool isAssistedRun(eng::Scene& scene)
{
    return scene.prefs().getInt(keys::Assisted.name) == 1;
}

bool endRun(eng::Scene& scene, bool beatsBestTime)
{
    GhostRecorder* ghost = scene.findObjectOfType<GhostRecorder>();
    if (RunSplits* splits = scene.findObjectOfType<RunSplits>())
        splits->setFinish(runSeconds());
    // An assisted run takes the other branch, so the stored best splits and ghost stay.
    const bool best = beatsBestTime && !isAssistedRun(scene);
    if (best) {
        keepRunAsBest(scene.prefs(), runSeconds());
        if (ghost)
            ghost->keepAsBest();
    } else if (ghost) {
        ghost->finish();
    }
    return best;
}

} // namespace game
