// The run clock: its display and rollover, the stores on app pause and quit, completion, the back key.
#include "game/world/TimerCountdown.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/world/ProgressKeys.h"
#include "game/world/SavePoint.h"
#include "support/TestWorld.h"

#include <cmath>
#include <functional>
#include <gtest/gtest.h>

namespace {

using game::TimerCountdown;
namespace keys = game::keys;

// The clock and the save point share one object, and the exit panel starts inactive so that
// opening it can be observed.
const char* kScene = R"({"version":1,"objects":[
  {"name":"Player","tag":"Player"},
  {"name":"Canvas","components":[{"type":"Canvas"}],"children":[
    {"name":"Clock","components":[{"type":"UiRect"},{"type":"Text"}]},
    {"name":"ExitPanel","active":false,"components":[{"type":"UiRect"}]}]},
  {"name":"LevelManager","components":[
    {"type":"SavePoint","Player":"/Player","Timer":30},
    {"type":"TimerCountdown","timerText":"/Canvas/Clock:Text","ExitPanel":"/Canvas/ExitPanel"}]}]})";

// `before` writes the store before the scene loads.
struct RunClock {
    test::TestWorld w;
    TimerCountdown* clock = nullptr;
    game::SavePoint* save = nullptr;
    // The order matters: the store is filled first, because the clock takes its starting time from
    // it once the scene is loaded. Both component pointers are looked up after the load and belong
    // to the scene in `w`.
    explicit RunClock(const std::function<void(eng::ProgressStore&)>& before = {})
    {
        if (before)
            before(w.prefs());
        w.load(kScene);
        clock = w.find("/LevelManager")->getComponent<TimerCountdown>();
        save = w.find("/LevelManager")->getComponent<game::SavePoint>();
    }
    std::string shown() { return w.find("/Canvas/Clock")->getComponent<eng::Text>()->text; }
    float stored(game::FloatKey k) { return game::get(w.prefs(), k); }
};

TEST(TimerCountdown, ResumesFromTheStoreAndCarriesSixtyIntoTheMinutes)
{
    RunClock r([](eng::ProgressStore& s) {
        game::set(s, keys::TimerSeconds, 59.5f);
        game::set(s, keys::TimerMinutes, 0.0f);
    });
    std::vector<std::string> frames;
    for (int i = 0; i < 3; ++i) {
        r.w.step(1, 0.25f);
        frames.push_back(r.shown());
    }
    EXPECT_EQ(frames, (std::vector<std::string>{"0:59", "1:00", "1:00"}));
    EXPECT_FLOAT_EQ(TimerCountdown::minutes, 1);
    EXPECT_FLOAT_EQ(TimerCountdown::seconds, 0.25f);
}

TEST(TimerCountdown, MinutesThenTwoDigitsOfSecondsCut)
{
    struct Case {
        float minutes, seconds;
        const char* shown;
    } cases[] = {{0, 0, "0:00"},       {7, 5.99f, "7:05"}, {3, 59.99f, "3:59"},
                 {99, 59.9f, "99:59"}, {100, 3, "100:03"}, {123, 45.5f, "123:45"}};
    for (const Case& c : cases) {
        RunClock r([&](eng::ProgressStore& s) {
            game::set(s, keys::TimerSeconds, c.seconds);
            game::set(s, keys::TimerMinutes, c.minutes);
        });
        r.w.step(1, 0);
        EXPECT_EQ(r.shown(), c.shown) << c.minutes << ":" << c.seconds;
    }
}

// Halves go to the even neighbour: 2.5 gives 2 but 3.5 gives 4, and -1.5 gives -2.
TEST(TimerCountdown, CooldownIsStoredRoundedHalvesToEven)
{
    RunClock r;
    r.w.step(1);
    struct Case {
        float timeleft, stored;
    } cases[] = {{2.5f, 2}, {3.5f, 4}, {-0.5f, 0}, {2.4f, 2}, {2.6f, 3}, {-1.5f, -2}, {0, 0}, {29.98f, 30}};
    for (const Case& c : cases) {
        r.save->timeleft = c.timeleft;
        r.clock->UpdateTimers();
        const float v = r.stored(keys::TimeLeft);
        EXPECT_EQ(v, c.stored) << c.timeleft;
        // -0.5 can round to negative zero, which compares equal to 0, so the comparison above
        // would miss it and the sign bit is tested separately.
        EXPECT_FALSE(std::signbit(v) && v == 0) << "no negative zero in the store";
    }
}

TEST(TimerCountdown, PauseResumeAndQuitStoreCooldownClockAndHeroPosition)
{
    enum class Trigger { Pause, Resume, Quit };
    for (Trigger trigger : {Trigger::Pause, Trigger::Resume, Trigger::Quit}) {
        RunClock r;
        r.w.step(1);
        // Set after the first frame, when the clock has already taken its values from the store.
        // No frame follows before the trigger, so the stored numbers come from the trigger alone.
        TimerCountdown::minutes = 12;
        TimerCountdown::seconds = 34.75f;
        r.save->CountTime = false;
        r.save->timeleft = 6.5f;
        r.w.find("/Player")->setPosition({3.5f, 120.25f, 0});
        if (trigger == Trigger::Quit)
            r.clock->CloseTheGame();
        else
            r.w.engine().appPause(trigger == Trigger::Pause);
        const int t = int(trigger);
        // The cooldown of 6.5 is rounded to the even 6, while the clock and the position are
        // stored unrounded.
        EXPECT_EQ(r.stored(keys::TimeLeft), 6) << t;
        EXPECT_EQ(r.stored(keys::TimerSeconds), 34.75f) << t;
        EXPECT_EQ(r.stored(keys::TimerMinutes), 12) << t;
        EXPECT_EQ(r.stored(keys::LastX), 3.5f) << t;
        EXPECT_EQ(r.stored(keys::LastY), 120.25f) << t;
        EXPECT_EQ(r.w.engine().platform().quitRequested(), trigger == Trigger::Quit) << t;
    }
}

// The tolerance of 1e-4 absorbs the rounding of fifty 0.02 s steps, yet is far smaller than one
// step, so a completion frame that still counted would fail.
TEST(TimerCountdown, CompletionStopsTheClockAndStoresItsTimeOnce)
{
    RunClock r;
    r.w.step(50); // 1 s
    r.clock->LevelCompleted = true;
    r.w.step(1);
    const float end = r.stored(keys::EndSeconds);
    EXPECT_NEAR(end, 1.0f, 1e-4f);
    r.w.step(50);
    EXPECT_EQ(TimerCountdown::seconds, end) << "stopped";
    // The stored end time must not follow this change, even though the level is still completed in
    // the next frame.
    TimerCountdown::seconds = 40; // e.g. a later write by someone else
    r.w.step(1);
    EXPECT_EQ(r.stored(keys::EndSeconds), end) << "stored once per load";
}

TEST(TimerCountdown, BackKeyOpensTheExitPanelEvenWhilePaused)
{
    RunClock r;
    r.w.step(1);
    // Frames still run at time scale 0, but game time stands still, so the key has to be handled
    // without relying on elapsed time.
    r.w.scene().time().setTimeScale(0);
    r.w.key(eng::Input::Key::Escape, true);
    r.w.step(1);
    EXPECT_TRUE(r.w.find("/Canvas/ExitPanel")->activeSelf());
}

} // namespace
