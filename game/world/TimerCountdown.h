#pragma once
// The run clock: counts the run's game time in minutes and seconds (class-wide, so the statistics
// read it without a reference), shows it as MM:SS, keeps it with the save cooldown and the hero's
// last position in the progress store whenever the app is paused or resumed, stops when the run
// is completed (storing the completion time once per load), and opens the exit panel on the back
// key (and closes it on the next one).
#include "engine/core/Describe.h"

namespace eng {
class Text;
}

namespace game {

class SavePoint;

class TimerCountdown : public eng::Component {
    EMBER_COMPONENT(TimerCountdown)
public:
    eng::Ref<eng::Text> timerText;      // the clock in the normal layout
    eng::Ref<eng::Text> timerTextPause; // the clock in the full-screen layout
    eng::Ref<eng::Object> Player;       // empty: found by the tag "Player" before the first frame
    static float seconds;               // of the current minute, 0 to below 60, fractional
    static float minutes;               // whole minutes
    bool LevelCompleted = false;        // true stops the clock
    eng::Ref<eng::Object> ExitPanel;    // opened and closed by the back key
    eng::Ref<SavePoint> SaveScr;        // the save component of this object

    void onStart() override;
    void update() override;
    // Paused or resumed alike: the clock, the cooldown and the hero's position are stored.
    void onAppPause(bool paused) override;

    // Stores the rounded save cooldown, then the clock.
    void UpdateTimers();
    // Stores what an app pause stores, then quits.
    void CloseTheGame();

    // Nearest whole number, halves to the even neighbour (2.5 → 2, 3.5 → 4, -0.5 → 0).
    static float roundHalfEven(float value);

    static void describe(eng::TypeBuilder<TimerCountdown>& t);

private:
    void storeAll();
    void showClock();
    bool runEnding() const; // the run manager on this object ends the run

    bool MemTimer = false;
};

} // namespace game
