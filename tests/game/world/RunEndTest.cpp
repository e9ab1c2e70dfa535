// The sequences that end a stretch of play in the real test room: the death sequence and its reset,
// the resets of the pause panel and the statistics screen, and the completion sequence. The world
// scene (index 1) is the test room here, so a reload can be watched.
#include "engine/anim/Animator.h"
#include "engine/assets/SceneManager.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/audio/SoundCatalogue.h"
#include "game/player/Movement.h"
#include "game/world/LevelManager.h"
#include "game/world/ProgressKeys.h"
#include "game/world/RunBundles.h"
#include "game/world/TimerCountdown.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

constexpr float kDt = 0.02f;

// Fixture for all tests here. The helpers look objects up by path at each use, because a reload
// replaces the scene in the middle of a test.
struct RunEnd : ::testing::Test {
    test::TestWorld w;

    void SetUp() override
    {
        w.engine().scenes().setBuildList({"scenes/testroom.json", "scenes/testroom.json"});
        loadRoom();
    }
    void loadRoom()
    {
        std::string error;
        // A failed ASSERT leaves only this helper, not the test that called it.
        ASSERT_TRUE(w.engine().scenes().loadNow("1", error)) << error;
        w.step(2);
        // Something only this load has: gone once the scene is loaded again.
        w.scene().createObject("LoadMarker");
    }
    // Stays true after the first reload until a new marker is created. A test that watches several
    // reloads must put the marker back after each, or the next check passes at once.
    bool reloaded() { return w.find("/LoadMarker") == nullptr; }
    // Adding 0.5 before the cut to int rounds to the nearest frame, so a quotient a hair under a
    // whole number loses none: 0.9 s gives 45 frames, 3.02 s gives 151.
    void seconds(double s) { w.step(int(s / kDt + 0.5)); }
    // Call this anew after a reload instead of keeping the reference: the old scene's manager is
    // gone with its scene.
    game::LevelManager& manager() { return *w.find("/LevelManager")->getComponent<game::LevelManager>(); }
    game::AudioManager& sounds() { return *w.find("/AudioManager")->getComponent<game::AudioManager>(); }
    bool shown(const char* path) { return w.find(path)->activeInHierarchy(); }
    // Invokes the handler directly, without a pointer. It therefore says nothing about whether the
    // button could be reached on screen; EndScreensCoverTheControlsBehindThem checks that with
    // controlAt.
    void click(const std::string& path)
    {
        eng::Object* o = w.find(path);
        ASSERT_NE(o, nullptr) << path;
        o->getComponent<eng::Button>()->onClick.invoke();
    }
    std::string fadeState()
    {
        return w.find("/Canvas/BlackScreenFade")->getComponent<eng::Animator>()->stateName();
    }
};

TEST_F(RunEnd, DeathStopsTheBossMusicFadesAfterASecondAndShowsTheScreenAfterTwoAndAHalf)
{
    // The test supplies its own boss object, so it can see that the boss stays active until the
    // screen comes up and goes off with it.
    eng::Object* boss = w.scene().createObject("CatHero");
    manager().CatHero = boss;
    sounds().PlayMusic("Boss");
    manager().Dead();
    EXPECT_FALSE(sounds().IsMusicPlaying("Boss"));
    // The waits add up and bracket each moment: 0.9 s is still open and 1.1 s is black; 2.4 s has
    // no screen yet and 2.6 s shows it.
    seconds(0.9);
    EXPECT_EQ(fadeState(), "Open");
    seconds(0.2);
    EXPECT_EQ(fadeState(), "Black");
    seconds(1.3);
    EXPECT_FALSE(shown("/Canvas/DeadStats"));
    EXPECT_TRUE(boss->activeSelf());
    seconds(0.2);
    EXPECT_TRUE(shown("/Canvas/DeadStats"));
    EXPECT_FALSE(boss->activeSelf());
    EXPECT_TRUE(sounds().IsMusicPlaying("Dead"));
}

TEST_F(RunEnd, ResetAfterDeathStoresTheRespawnPointAndTheClockThenReloadsThreeSecondsLater)
{
    manager().Dead();
    // Lets the death sequence run past its 2.5 s, so that the screen which the reset sends away is
    // up.
    seconds(3);
    // Set after the wait, because the clock is static and runs with the frames. 41.25 has an exact
    // binary form, so the stored text can be compared literally.
    game::TimerCountdown::seconds = 41.25f;
    game::TimerCountdown::minutes = 12;
    game::Movement::UnsavePlatform = true;
    std::vector<std::string> writes;
    // The observer is attached only around the call, so the five writes must happen inside
    // ResetAfterDeath itself and not during the wait for the reload.
    w.prefs().setWriteObserver([&](std::string_view k, std::string_view v) {
        writes.push_back(std::string(k) + "=" + std::string(v));
    });
    manager().ResetAfterDeath();
    w.prefs().setWriteObserver({});
    // An ASSERT, because the lines below index the vector and would read past its end if writes
    // were missing.
    ASSERT_EQ(writes.size(), 5u);
    EXPECT_EQ(writes[0], "LastX=-3");
    EXPECT_EQ(writes[1], "LastY=526");
    // Only the key is compared, the nine characters of "TimeLeft="; the value is left open.
    EXPECT_EQ(writes[2].substr(0, 9), "TimeLeft=");
    EXPECT_EQ(writes[3], "TimerSeconds=41.25");
    EXPECT_EQ(writes[4], "TimerMinutes=12");
    EXPECT_FALSE(game::Movement::UnsavePlatform);
    w.step();
    EXPECT_EQ(w.find("/Canvas/DeadStats")->getComponent<eng::Animator>()->stateName(), "Leaving");
    seconds(2.9);
    EXPECT_FALSE(reloaded());
    // The old scene still stands at 2.92 s and is gone by 3.12 s. That leaves the new load about
    // six frames, which fits the window of 41.24 to 41.46 below; a clock that had run on through
    // the wait would read about 44.
    seconds(0.2);
    EXPECT_TRUE(reloaded());
    // The new load goes on from the stored clock (a few frames on), not from where it ran meanwhile.
    EXPECT_NEAR(game::TimerCountdown::seconds, 41.25f + 0.1f, 0.11f);
    EXPECT_FLOAT_EQ(game::TimerCountdown::minutes, 12);
}

// After the reset the hero stands at the respawn point unless the saved place is at least as high.
TEST_F(RunEnd, ResetAfterDeathPutsTheHeroAtTheRespawnPointOrTheHigherSavedPlace)
{
    // `posX` and `posY` are the saved place, `x` and `y` where the hero must stand after the
    // reload.
    struct Case {
        float posX, posY;
        float x, y;
    };
    // The rows close in on the respawn height of 526: 525.9 is lower and loses, 526 is level and
    // wins, which shows in x being 7 and not -3. The store lives on from row to row, so each row
    // writes both coordinates.
    const Case cases[] = {
        {-4.4f, -5.32f, -3, 526},
        {7, 525.9f, -3, 526},
        {7, 526, 7, 526},
        {2, 600, 2, 600},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.posY);
        game::set(w.prefs(), game::keys::posX, c.posX);
        game::set(w.prefs(), game::keys::posY, c.posY);
        manager().ResetAfterDeath();
        // 151 frames, just past the three seconds. A longer wait would let the hero fall out of
        // the tolerance on y.
        seconds(3.02);
        ASSERT_TRUE(reloaded());
        const eng::Vec3 p = w.find("/Player")->position();
        EXPECT_NEAR(p.x, c.x, 1e-3);
        EXPECT_NEAR(p.y, c.y, 0.05) << "one physics step of fall at most";
        // Marks the scene just loaded, so that the next row can watch its own reload.
        w.scene().createObject("LoadMarker");
    }
}

// One row per reset. Expected values are split into ints and floats because the store keeps the
// two kinds apart: an int key read as a float counts as absent. `recordKept` tells whether the
// best time must still be there afterwards.
struct ResetCase {
    const char* name;
    void (game::LevelManager::*reset)();
    double reloadAfter; // seconds; 0: at the end of the frame of the call, without a fade
    std::vector<std::pair<const char*, int>> ints;
    std::vector<std::pair<const char*, float>> floats;
    bool recordKept;
};

void PrintTo(const ResetCase& c, std::ostream* os)
{
    *os << c.name;
}

// RunEnd already derives from ::testing::Test, so the parameter comes through WithParamInterface.
// TestWithParam would bring in a second Test base.
struct Resets : RunEnd, ::testing::WithParamInterface<ResetCase> {};

TEST_P(Resets, StoreTheirBundleClearTheUnsafeFlagAndReload)
{
    const ResetCase& c = GetParam();
    // Every key starts non-zero, so a cleared key can be told from one left alone. Fail gets 9 to
    // stand apart from the plain flags. The std::string makes the comparison one of text and not
    // of pointers.
    for (const char* k : {"Crystal_2", "Achievement3", "AstralFree", "Fail", "Saved", "Panic"})
        w.prefs().setInt(k, k == std::string("Fail") ? 9 : 1);
    w.prefs().setFloat("TimerMinutes", 5);
    w.prefs().setFloat("RecordMin", 3);
    w.prefs().setFloat("RecordSec", 7);
    w.prefs().setFloat("posY", 300);
    // Raised by hand, so the check at the end shows that the flag was really cleared.
    game::Movement::UnsavePlatform = true;

    (manager().*c.reset)();
    // Read before the next frame: that frame takes the fade to "Black", and after an immediate
    // reload the animator asked would belong to the new scene.
    const bool fading =
        w.find("/Canvas/BlackScreenFade")->getComponent<eng::Animator>()->isTriggerSet("FadeIn");
    w.step();
    if (c.reloadAfter == 0) {
        EXPECT_TRUE(reloaded());
        EXPECT_FALSE(fading) << "no fade before an immediate reload";
    } else {
        EXPECT_TRUE(fading);
        EXPECT_FALSE(reloaded());
        EXPECT_EQ(fadeState(), "Black");
        // One frame has already passed, so for a wait of 1 s these 48 frames reach 0.98 s, still
        // before the reload. The three frames after that reach 1.04 s, just past it.
        seconds(c.reloadAfter - 0.04);
        EXPECT_FALSE(reloaded());
        seconds(0.06);
        EXPECT_TRUE(reloaded());
    }
    EXPECT_FALSE(game::Movement::UnsavePlatform);
    // The store is read after the reload, so these values have also survived the start of the new
    // scene.
    for (auto [k, v] : c.ints)
        EXPECT_EQ(w.prefs().getInt(k), v) << k;
    for (auto [k, v] : c.floats)
        EXPECT_FLOAT_EQ(w.prefs().getFloat(k), v) << k;
    // Compares two truth values, so one line serves both outcomes: a kept record reads 3, a
    // deleted one reads 0.
    EXPECT_EQ(w.prefs().getFloat("RecordMin") == 3, c.recordKept);
}

// The rows also name keys a reset must not touch: BackToBeginning leaves Panic at 1, ResetTimer
// leaves Crystal_2 at 1, and Reload leaves Fail at 9 and the minutes at 5. DisConBut and
// TutorComplete are not seeded by the test, so their 1 comes from the bundle. In all four rows
// posY goes from 300 back to the start.
INSTANTIATE_TEST_SUITE_P(
    Table, Resets,
    ::testing::Values(
        ResetCase{"BackToBeginning",
                  &game::LevelManager::ResetAndBackToBeginning,
                  0,
                  {{"Crystal_2", 0},
                   {"Achievement3", 1},
                   {"AstralFree", 1},
                   {"Fail", 0},
                   {"Saved", 0},
                   {"Panic", 1}},
                  {{"TimerMinutes", 0}, {"posY", -5.32f}, {"LastY", -5.32f}},
                  true},
        ResetCase{"ResetTimer",
                  &game::LevelManager::ResetTimer,
                  1,
                  {{"Crystal_2", 1},
                   {"Achievement3", 1},
                   {"AstralFree", 1},
                   {"Fail", 0},
                   {"Saved", 1},
                   {"Panic", 0},
                   {"DisConBut", 1},
                   {"TutorComplete", 1}},
                  {{"TimerMinutes", 0}, {"posY", -5.32f}, {"LastX", -4.4f}},
                  true},
        ResetCase{"DeleteAllProgress",
                  &game::LevelManager::DeleteAllProgress,
                  1,
                  {{"Crystal_2", 0},
                   {"Achievement3", 0},
                   {"AstralFree", 0},
                   {"Fail", 0},
                   {"DisConBut", 1},
                   {"TutorComplete", 1}},
                  {{"TimerMinutes", 0}, {"posY", -5.32f}},
                  false},
        ResetCase{"Reload",
                  &game::LevelManager::Reload,
                  1,
                  {{"Crystal_2", 1}, {"Fail", 9}, {"Panic", 0}, {"DisConBut", 1}, {"TutorComplete", 1}},
                  {{"TimerMinutes", 5}, {"posY", -5.32f}},
                  true}),
    [](const auto& info) { return std::string(info.param.name); });

TEST_F(RunEnd, CompletionShowsTheFinalStatisticsAfterEightAndAHalfSeconds)
{
    sounds().PlayMusic("Taker");
    manager().LevelCompleted();
    EXPECT_FALSE(sounds().IsMusicPlaying("Taker"));
    // Brackets again: open at 6.9 s, black at 7.1 s, no statistics at 8.4 s, statistics at 8.6 s.
    seconds(6.9);
    EXPECT_EQ(fadeState(), "Open");
    seconds(0.2);
    EXPECT_EQ(fadeState(), "Black");
    seconds(1.3);
    EXPECT_FALSE(shown("/Canvas/FinalStats"));
    seconds(0.2);
    EXPECT_TRUE(shown("/Canvas/FinalStats"));
    EXPECT_TRUE(shown("/Canvas/FinalStats/PlayAgainButton"));
    EXPECT_TRUE(sounds().IsMusicPlaying("Level1"));
}

// Achievement 10: a run finished without a single save.
TEST_F(RunEnd, CompletionEarnsTheNoSaveAchievementOnlyForARunWithoutSaves)
{
    // `saved` and `earned` are stored before the run is completed; `popup` and `earnedAfter` are
    // what must follow. An achievement already held stays at 1 but is not announced again.
    struct Case {
        const char* name;
        int saved, earned;
        bool popup;
        int earnedAfter;
    };
    const Case cases[] = {
        {"no save", 0, 0, true, 1},
        {"saved once", 1, 0, false, 0},
        {"already earned", 0, 1, false, 1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A fresh room for each row, so a box opened by the row before cannot count as this row's
        // popup.
        loadRoom();
        game::set(w.prefs(), game::keys::Saved, c.saved);
        // The array counts from zero, so index 9 is achievement 10.
        game::set(w.prefs(), game::keys::Achievement[9], c.earned);
        manager().LevelCompleted();
        // No frame is stepped after LevelCompleted, so the achievement must be decided inside the
        // call and not at the end of the sequence.
        EXPECT_EQ(shown("/Canvas/Achievement/AchBox"), c.popup);
        EXPECT_EQ(game::get(w.prefs(), game::keys::Achievement[9]), c.earnedAfter);
    }
}

TEST_F(RunEnd, TheNoSaveAchievementLostByOneSaveComesBackAfterANewGame)
{
    game::set(w.prefs(), game::keys::Saved, 1);
    manager().LevelCompleted();
    EXPECT_EQ(game::get(w.prefs(), game::keys::Achievement[9]), 0);
    // Sets Saved back to 0, which is what lets the second completion earn the achievement.
    game::writeNewGame(w.prefs());
    loadRoom();
    manager().LevelCompleted();
    EXPECT_TRUE(shown("/Canvas/Achievement/AchBox"));
    EXPECT_EQ(game::get(w.prefs(), game::keys::Achievement[9]), 1);
}

// Deleting everything the player earned takes a second, confirming press.
TEST_F(RunEnd, DeleteAllProgressOnThePausePanelAsksFirst)
{
    w.prefs().setInt("Achievement5", 1);
    w.prefs().setFloat("RecordMin", 4);
    click("/Canvas/PauseButton");
    click("/Canvas/PausePanel/RunPanel/DeleteAllButton");
    ASSERT_TRUE(shown("/Canvas/PausePanel/ConfirmDelete"));
    click("/Canvas/PausePanel/ConfirmDelete/Box/KeepButton");
    EXPECT_FALSE(shown("/Canvas/PausePanel/ConfirmDelete"));
    seconds(2);
    EXPECT_FALSE(reloaded());
    EXPECT_EQ(w.prefs().getInt("Achievement5"), 1);

    click("/Canvas/PausePanel/RunPanel/DeleteAllButton");
    click("/Canvas/PausePanel/ConfirmDelete/Box/DeleteButton");
    // Checked before any frame runs: the store is emptied by the press itself, and only the reload
    // waits.
    EXPECT_EQ(w.prefs().getInt("Achievement5"), 0);
    EXPECT_EQ(w.prefs().getFloat("RecordMin"), 0);
    seconds(1.1);
    EXPECT_TRUE(reloaded()) << "the reload's wait runs: the pause ends with the choice";
}

// The pause panel's resets run from a paused game and end it.
TEST_F(RunEnd, ResetsOfThePausePanelEndThePauseAndReload)
{
    for (const char* button : {"BackToStartButton", "ResetClockButton"}) {
        SCOPED_TRACE(button);
        click("/Canvas/PauseButton");
        // Makes sure that the game is really paused; otherwise the time scale of 1 after the press
        // would prove nothing.
        ASSERT_EQ(w.scene().time().timeScale(), 0);
        click(std::string("/Canvas/PausePanel/RunPanel/") + button);
        EXPECT_EQ(w.scene().time().timeScale(), 1);
        EXPECT_FALSE(shown("/Canvas/PausePanel"));
        // Long enough for an immediate reload as well as for one that waits a second.
        seconds(1.1);
        EXPECT_TRUE(reloaded());
        w.step();
        w.scene().createObject("LoadMarker");
    }
}

// The controls of the end screens start their resets.
TEST_F(RunEnd, EndScreenControlsStartTheirResets)
{
    manager().Dead();
    // Just past the 2.5 s at which the death screen appears.
    seconds(2.6);
    click("/Canvas/DeadStats/TryAgainButton");
    EXPECT_EQ(w.prefs().getFloat("LastY"), 526);
    seconds(3.1);
    ASSERT_TRUE(reloaded());

    w.scene().createObject("LoadMarker");
    // A crystal to lose, so that the reset started by the button can be seen in the store.
    w.prefs().setInt("Crystal_4", 1);
    manager().LevelCompleted();
    seconds(8.6);
    click("/Canvas/FinalStats/PlayAgainButton");
    // One frame is enough, since this reset reloads at the end of the frame without a fade.
    w.step();
    EXPECT_TRUE(reloaded());
    EXPECT_EQ(w.prefs().getInt("Crystal_4"), 0) << "back to the beginning";
}

// The black screen and the end screens lie over the game's controls: a press on the pause button
// behind them does not reach it (a pause under the black screen would freeze the sequence, unseen).
TEST_F(RunEnd, EndScreensCoverTheControlsBehindThem)
{
    eng::UiSystem& ui = *w.scene().system<eng::UiSystem>();
    eng::Rect pause;
    ASSERT_TRUE(ui.screenRectOf(w.find("/Canvas/PauseButton"), pause));
    const eng::Vec2 at{pause.x + pause.w / 2, pause.y + pause.h / 2};
    // Proves that the point hits the pause button while nothing covers it. Without this, the
    // nullptr results below could simply come from a wrong point.
    ASSERT_EQ(ui.controlAt(at), w.find("/Canvas/PauseButton")->getComponent<eng::Button>());
    for (const char* screen : {"/Canvas/DeadStats", "/Canvas/FinalStats"}) {
        SCOPED_TRACE(screen);
        // Each screen is shown alone and hidden again, so each has to cover the button by itself.
        w.find(screen)->setActive(true);
        EXPECT_EQ(ui.controlAt(at), nullptr);
        w.find(screen)->setActive(false);
    }
    // From the moment the screen goes black until the reload, nothing behind it takes a press.
    manager().Dead();
    // At 1.1 s the screen is black but the death screen is not up yet, so it is the black screen
    // that must stop the press.
    seconds(1.1);
    EXPECT_EQ(ui.controlAt(at), nullptr);
}

} // namespace
