/*
 * Every effect here works through one shared value, the scene clock's time scale. IsPaused settles
 * who controls it: while it is set, update returns early and the scale stays at 0; otherwise
 * update raises it towards 1 frame by frame. Slow motion also shrinks the physics step, which a
 * routine puts back later.
 */
#include "game/world/TimeManager.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/audio/SoundCatalogue.h"
#include "game/world/PauseWhileOpen.h"

#include <algorithm>

namespace game {

void TimeManager::describe(eng::TypeBuilder<TimeManager>& t)
{
    t.field("slowdownFactor", &TimeManager::slowdownFactor)
        .field("slowdownLength", &TimeManager::slowdownLength);
    t.field("Sounds", &TimeManager::Sounds);
    t.readOnly<bool>("IsPaused", [](const TimeManager& m) { return m.IsPaused; });
    t.method("DoPause", &TimeManager::DoPause).method("UnPause", &TimeManager::UnPause);
    t.method("DOSlowmotion", &TimeManager::DOSlowmotion).method("DefautTime", &TimeManager::DefautTime);
}

void TimeManager::update()
{
    if (IsPaused)
        return;
    eng::Time& clock = time();
    // A length of 0 or less means no climb at all: straight back to 1.
    const float rise = slowdownLength > 0 ? clock.unscaledDeltaTime() / slowdownLength : 1.0f;
    // The rise uses unscaled time because scaled time would slow the climb along with the game.
    // With a length of 2 and a 0.02 s frame it is 0.01 per frame, so 0.05 reaches 1 after 95
    // frames.
    clock.setTimeScale(std::clamp(clock.timeScale() + rise, 0.0f, 1.0f));
}

void TimeManager::DoPause()
{
    time().setTimeScale(0);
    IsPaused = true;
    if (AudioManager* s = Sounds.get())
        for (const char* name : {"Walk", "Charge", "OrcAttack", "OrcWalk", "CrowFly"})
            s->Stop(name);
}

void TimeManager::UnPause()
{
    time().setTimeScale(1);
    IsPaused = false;
}

bool TimeManager::pausePanelOpen(const eng::Scene& scene)
{
    const eng::Object* canvas = scene.findWithTag("Canvas");
    const eng::Object* panel = canvas ? canvas->find("PausePanel") : nullptr;
    return panel && panel->activeInHierarchy();
}

void TimeManager::endPause(bool pausedBefore)
{
    // An open panel that holds the game (the exit panel) resumes it itself when it closes.
    if (!pausedBefore && !pausePanelOpen(scene()) && !scene().findObjectOfType<PauseWhileOpen>())
        UnPause();
}

void TimeManager::DOSlowmotion()
{
    eng::Time& clock = time();
    clock.setTimeScale(slowdownFactor);
    // With the default factor the step is 0.05 × 0.02 = 0.001 s, so physics still runs about 50
    // steps per real second.
    clock.setFixedDeltaTime(clock.timeScale() * kNormalFixedStep);
    startRoutine(DefautTime());
}

eng::Routine TimeManager::DefautTime()
{
    co_await eng::wait(kSlowStepHold);
    time().setFixedDeltaTime(kNormalFixedStep);
}

} // namespace game
