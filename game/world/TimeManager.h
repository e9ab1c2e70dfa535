#pragma once
// Owns the scene's time scale: pauses the game (adverts), plays the slow motion, and in every frame
// brings any lowered time scale back to 1 at a fixed rate of real time unless the game is paused.
#include "engine/core/Describe.h"

namespace game {

class AudioManager;

class TimeManager : public eng::Component {
    EMBER_COMPONENT(TimeManager)
public:
    float slowdownFactor = 0.05f; // time scale at the start of slow motion
    float slowdownLength = 2;     // real seconds for the time scale to climb from 0 to 1
    eng::Ref<AudioManager> Sounds;

    static constexpr float kNormalFixedStep = 0.02f; // seconds of game time per physics step
    static constexpr float kSlowStepHold = 2;        // seconds of game time the small step lasts

    // Per frame: unless paused, the time scale rises by realDelta / slowdownLength, clamped to 0..1.
    void update() override;

    // Time scale 0 until UnPause; the looping sounds of the scene stop.
    void DoPause();
    // Time scale exactly 1 at once, cutting any slow motion short.
    void UnPause();
    // Time scale slowdownFactor with a physics step shrunk to match, restored by DefautTime.
    void DOSlowmotion();
    eng::Routine DefautTime();

    bool isPaused() const { return IsPaused; }
    // Ends a pause taken by an advert or a panel: UnPause, unless the game was already paused when
    // it began (`pausedBefore`), or the pause panel or a panel that pauses while open (the exit
    // panel) is open now: those resume the game themselves.
    void endPause(bool pausedBefore);
    // The pause panel ("PausePanel" under the canvas tagged "Canvas") is open.
    static bool pausePanelOpen(const eng::Scene& scene);

    static void describe(eng::TypeBuilder<TimeManager>& t);

private:
    bool IsPaused = false;
};

} // namespace game
