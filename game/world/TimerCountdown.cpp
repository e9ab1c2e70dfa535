#include "game/world/TimerCountdown.h"

#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/menu/FindForceCamera.h"
#include "game/settings/ControlsPanel.h"
#include "game/world/ClockText.h"
#include "game/world/LevelManager.h"
#include "game/world/ProgressKeys.h"
#include "game/world/SavePoint.h"

#include <cmath>
#include <cstdio>

namespace game {

float TimerCountdown::seconds = 0;
float TimerCountdown::minutes = 0;
namespace {
// Class-wide values outlive any single component, so a reset is registered during static
// initialisation; the constant exists only to make that call happen.
const bool kFlagsRegistered = eng::StaticState::add([] {
    TimerCountdown::seconds = 0;
    TimerCountdown::minutes = 0;
});
} // namespace

void TimerCountdown::describe(eng::TypeBuilder<TimerCountdown>& t)
{
    t.field("timerText", &TimerCountdown::timerText).field("timerTextPause", &TimerCountdown::timerTextPause);
    t.field("Player", &TimerCountdown::Player);
    t.property<float>(
        "seconds", [](const TimerCountdown&) { return seconds; },
        [](TimerCountdown&, float v) { seconds = v; });
    t.property<float>(
        "minutes", [](const TimerCountdown&) { return minutes; },
        [](TimerCountdown&, float v) { minutes = v; });
    t.field("LevelCompleted", &TimerCountdown::LevelCompleted);
    t.readOnly<bool>("MemTimer", [](const TimerCountdown& c) { return c.MemTimer; });
    t.field("ExitPanel", &TimerCountdown::ExitPanel).field("SaveScr", &TimerCountdown::SaveScr);
    t.method("UpdateTimers", &TimerCountdown::UpdateTimers)
        .method("CloseTheGame", &TimerCountdown::CloseTheGame);
}

float TimerCountdown::roundHalfEven(float value)
{
    float whole = std::round(value); // halves away from zero
    // For 2.5, std::round gives 3, but the fraction is exactly 0.5, so the result becomes 2 ×
    // round(1.25) = 2. For 3.5 it is 2 × round(1.75) = 4.
    if (std::fabs(value - std::trunc(value)) == 0.5f)
        whole = 2.0f * std::round(value / 2.0f);
    return whole + 0.0f; // -0 becomes 0
}

void TimerCountdown::onStart()
{
    // The save component is always looked up afresh, while a Player set in the scene is kept.
    SaveScr = object().getComponent<SavePoint>();
    if (!Player)
        Player = scene().findWithTag("Player");
    seconds = get(prefs(), keys::TimerSeconds);
    minutes = get(prefs(), keys::TimerMinutes);
}

void TimerCountdown::update()
{
    if (!LevelCompleted)
        seconds += time().deltaTime();
    if (LevelCompleted && !MemTimer) {
        set(prefs(), keys::EndSeconds, seconds);
        set(prefs(), keys::EndMinutes, minutes);
        MemTimer = true;
    }
    // Shown before the rollover; the shown time carries a whole 60 into the minutes itself.
    showClock();
    if (seconds >= 60) {
        minutes += 1;
        seconds = std::fmod(seconds, 60.0f);
    }
    // The back key opens the exit panel, paused or not, and closes it again when it is open. Once
    // the run ends it opens nothing: the panel (and its pause) would be hidden under the end screens.
    if (input().backPressed() && !ControlsPanel::takesTheBackKey(scene()))
        if (eng::Object* panel = ExitPanel.get(); panel && (panel->activeSelf() || !runEnding()))
            panel->setActive(!panel->activeSelf());
}

bool TimerCountdown::runEnding() const
{
    const LevelManager* manager = object().getComponent<LevelManager>();
    return manager && manager->isEnding();
}

void TimerCountdown::showClock()
{
    char buf[24];
    writeClock(buf, sizeof buf, runningClock(minutes, seconds));
    // The layout's own field first; the other one is kept current as well, so a clock shown in
    // either layout (the pause panel's, the HUD's) never stands still.
    eng::Text* shown = FindForceCamera::FullScreen ? timerTextPause.get() : timerText.get();
    eng::Text* other = FindForceCamera::FullScreen ? timerText.get() : timerTextPause.get();
    for (eng::Text* text : {shown, other})
        if (text && text->text != buf)
            text->text.assign(buf);
}

void TimerCountdown::UpdateTimers()
{
    eng::ProgressStore& store = prefs();
    if (SavePoint* save = SaveScr.get())
        set(store, keys::TimeLeft, roundHalfEven(save->timeleft));
    set(store, keys::TimerSeconds, seconds);
    set(store, keys::TimerMinutes, minutes);
}

void TimerCountdown::storeAll()
{
    // Looks again in case the reference is still empty; if there is no save component,
    // UpdateTimers skips the cooldown and still stores the clock.
    if (!SaveScr)
        SaveScr = object().getComponent<SavePoint>();
    UpdateTimers();
    if (eng::Object* hero = Player.get()) {
        const eng::Vec3 at = hero->position();
        set(prefs(), keys::LastX, at.x);
        set(prefs(), keys::LastY, at.y);
    }
}

void TimerCountdown::onAppPause(bool /*paused*/)
{
    storeAll();
}

void TimerCountdown::CloseTheGame()
{
    // Storing comes first, since the platform may end the program once asked to quit.
    storeAll();
    if (eng::Platform* platform = scene().service<eng::Platform>())
        platform->quit();
}

} // namespace game
