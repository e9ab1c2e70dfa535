// The main menu on its real scene: the statistics lines, Continue, New Game and its question, the
// switches, the exit panel, and the load of the world behind the loading screen (the world is a small
// stand-in scene, so that the tests watch the menu and not the world).
#include "game/menu/MenuManager.h"

#include "engine/audio/AudioSystem.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/world/ProgressKeys.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

using game::keys::DisConBut;

// A world with a marker object that inWorld() looks for.
constexpr const char* kWorld = EMBERLEAP_FIXTURES_DIR "/menu_world.json";
// A world whose load fails over "Missing.wav", the name the error line has to mention.
constexpr const char* kBrokenWorld = EMBERLEAP_FIXTURES_DIR "/menu_world_broken.json";

struct Menu {
    test::TestWorld w;

    // The order matters: the store and the language are set before the scene loads, because the
    // menu fills its texts, buttons and switches from them as it starts. The build list puts the
    // menu at index 0, which is the scene loaded here, and the chosen world at index 1.
    explicit Menu(const char* world = kWorld, const char* language = "en",
                  const std::function<void(eng::ProgressStore&)>& store = {})
    {
        if (store)
            store(w.prefs());
        w.engine().platform().setLanguage(language);
        w.engine().scenes().setBuildList({"scenes/menu.json", world});
        w.engine().scenes().setWaitForReads(true);
        std::string error;
        // EXPECT is used because GoogleTest's ASSERT macros return from the function and so can't
        // be used in a constructor. A failed load therefore doesn't stop the test here.
        EXPECT_TRUE(w.engine().scenes().loadNow("0", error)) << error;
        w.step();
    }
    game::MenuManager& menu() { return *w.find("/MenuManager")->getComponent<game::MenuManager>(); }
    // The path has to exist, since the found object is used directly. For objects that may be
    // gone, such as the menu's after the world has replaced it, use active(), which answers false.
    template <class T> T* get(const std::string& path) { return w.find(path)->getComponent<T>(); }
    std::string text(const char* name)
    {
        return get<eng::Text>(std::string("/Canvas/Statistics/") + name)->text;
    }
    bool interactable(const char* button)
    {
        return get<eng::Button>(std::string("/Canvas/Buttons/") + button)->interactable();
    }
    bool active(const char* path) { return w.find(path) && w.find(path)->activeInHierarchy(); }
    bool inWorld() { return w.find("/WorldMarker") != nullptr; }
    float level(const char* parameter)
    {
        // Starts at 1, which is neither of the expected levels (0 and -80), so a parameter that is
        // not found can't pass for a correct one.
        float db = 1;
        w.scene().system<eng::AudioSystem>()->getFloat(parameter, db);
        return db;
    }
    // Steps until the world shows (at most `frames`); returns the loading bar of every menu frame.
    std::vector<float> runToWorld(int frames = 400)
    {
        std::vector<float> bar;
        // At 0.02 s a frame the default limit is 8 s. Running out of frames is not reported here,
        // so a caller that needs the world checks inWorld() afterwards.
        for (int i = 0; i < frames && !inWorld(); ++i) {
            w.step();
            // The bar is looked up anew after each step because the menu's objects disappear when
            // the world takes over. Frames without a visible bar add no sample, so the list can be
            // empty.
            if (eng::Object* o = w.find("/Canvas/LoadingScreen/Bar"); o && o->activeInHierarchy())
                bar.push_back(o->getComponent<eng::Slider>()->value());
        }
        return bar;
    }
};

void aRun(eng::ProgressStore& s)
{
    // This key is what makes the store count as a run: it enables Continue and makes New Game ask
    // first. The falls and the height are what a new game erases, the record is what it keeps.
    // "LastX" is left out on purpose for the failed load test, where its presence would betray a
    // leftover write.
    game::set(s, DisConBut, 1);
    game::set(s, game::keys::Fail, 5);
    game::set(s, game::keys::posY, 120.0f);
    game::set(s, game::keys::RecordMin, 3.0f);
    game::set(s, game::keys::RecordSec, 7.0f);
}

TEST(MenuManager, StatisticsLinesRoundTheSecondsAndShowDashesForNothing)
{
    struct Case {
        float minutes, seconds;
        const char* line;
    };
    const Case times[] = {
        {0, 0, "L: --:--"}, {100, 5, "L: 100:05"}, {1, 59.6f, "L: 2:00"}, {3, 59.5f, "L: 4:00"},
        {0, 7, "L: 0:07"},  {0, 59.4f, "L: 0:59"}, {0, 4.5f, "L: 0:04"},
    };
    for (const Case& c : times)
        EXPECT_EQ(game::MenuManager::timeLine("L: ", c.minutes, c.seconds), c.line)
            << c.minutes << ":" << c.seconds;
    EXPECT_EQ(game::MenuManager::fallsLine("F: ", 0), "F: --");
    EXPECT_EQ(game::MenuManager::fallsLine("F: ", 12), "F: 12");
}

TEST(MenuManager, SceneStartShowsTheStoreInTheDeviceLanguage)
{
    struct Case {
        const char* language;
        std::function<void(eng::ProgressStore&)> store;
        const char *best, *time, *falls;
        bool continueOn, soundOff, musicOff;
    };
    const Case cases[] = {
        {"en", {}, "Best time: --:--", "Time: --:--", "Falls: --", false, false, false},
        {"ru",
         [](eng::ProgressStore& s) {
             game::set(s, game::keys::RecordMin, 100.0f);
             game::set(s, game::keys::RecordSec, 5.0f);
             game::set(s, game::keys::TimerMinutes, 1.0f);
             game::set(s, game::keys::TimerSeconds, 59.6f);
             game::set(s, game::keys::Fail, 3);
             game::set(s, DisConBut, 1);
             game::set(s, game::keys::OffSound, 1);
         },
         "Рекорд: 100:05", "Время: 2:00", "Падения: 3", true, true, false},
        {"de", [](eng::ProgressStore& s) { game::set(s, game::keys::OffMusic, 1); }, "Best time: --:--",
         "Time: --:--", "Falls: --", false, false, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.language);
        Menu m(kWorld, c.language, c.store);
        EXPECT_EQ(m.text("BestTime"), c.best);
        EXPECT_EQ(m.text("Time"), c.time);
        EXPECT_EQ(m.text("Falls"), c.falls);
        EXPECT_EQ(m.interactable("ContinueButton"), c.continueOn);
        EXPECT_TRUE(m.interactable("NewGameButton"));
        EXPECT_EQ(m.get<eng::Toggle>("/Canvas/Buttons/SoundToggle")->isOn(), c.soundOff);
        EXPECT_EQ(m.get<eng::Toggle>("/Canvas/Buttons/MusicToggle")->isOn(), c.musicOff);
        EXPECT_FLOAT_EQ(m.level("SoundVolume"), c.soundOff ? -80 : 0);
        EXPECT_FLOAT_EQ(m.level("MusicVolume"), c.musicOff ? -80 : 0);
    }
}

TEST(MenuManager, NewGameOnAnEmptyStoreKeepsRecordAndSwitchesWritesTheStartAndLoadsTheWorld)
{
    // Only the record, the two switches and one achievement are stored, without the run key, so
    // New Game starts at once. The achievement is there to be erased while the others stay.
    Menu m(kWorld, "en", [](eng::ProgressStore& s) {
        game::set(s, game::keys::RecordMin, 4.0f);
        game::set(s, game::keys::RecordSec, 12.0f);
        game::set(s, game::keys::OffSound, 1);
        game::set(s, game::keys::OffMusic, 1);
        game::set(s, game::keys::Achievement[9], 1);
    });
    m.menu().NewGame();
    EXPECT_FALSE(m.active("/Canvas/ConfirmPanel")) << "nothing to lose: no question";
    EXPECT_FALSE(m.interactable("NewGameButton"));
    eng::ProgressStore& s = m.w.prefs();
    EXPECT_EQ(game::get(s, game::keys::RecordMin), 4.0f);
    EXPECT_EQ(game::get(s, game::keys::RecordSec), 12.0f);
    EXPECT_EQ(game::get(s, game::keys::OffSound), 1);
    EXPECT_EQ(game::get(s, game::keys::OffMusic), 1);
    EXPECT_EQ(game::get(s, game::keys::Achievement[9]), 0);
    EXPECT_EQ(game::get(s, DisConBut), 1);
    EXPECT_EQ(game::get(s, game::keys::Saved), 0);
    // Reading 0 doesn't prove a write, since an absent key may read the same. This shows that the
    // key is really there.
    EXPECT_TRUE(s.hasKey("Saved"));
    for (game::FloatKey k : {game::keys::LastX, game::keys::posX})
        EXPECT_EQ(game::get(s, k), game::kStartX) << k.name;
    for (game::FloatKey k : {game::keys::LastY, game::keys::posY})
        EXPECT_EQ(game::get(s, k), game::kStartY) << k.name;

    // 95 frames are 1.9 s, still within the delay before the loading screen appears.
    m.w.step(95);
    EXPECT_FALSE(m.active("/Canvas/LoadingScreen")) << "the load waits for the animation and the fade";
    std::vector<float> bar = m.runToWorld();
    ASSERT_TRUE(m.inWorld());
    ASSERT_FALSE(bar.empty());
    // The last sample comes from the last frame in which the menu's bar was visible, so the world
    // may not replace the menu before the bar has reached its end.
    EXPECT_FLOAT_EQ(bar.back(), 1.0f) << "the bar is full before the world shows";
    // Equal neighbours pass, so the bar may stand still between frames but may not go back.
    EXPECT_TRUE(std::is_sorted(bar.begin(), bar.end()));
}

TEST(MenuManager, NewGameOverARunAsksFirstAndGoesOnOnlyWhenConfirmed)
{
    Menu m(kWorld, "en", aRun);
    // Over a run this call only opens the question. The store stays untouched and the button stays
    // enabled until ConfirmNewGame, so cancelling has nothing to restore.
    m.menu().NewGame();
    EXPECT_TRUE(m.active("/Canvas/ConfirmPanel"));
    EXPECT_EQ(m.w.find("/Canvas/ConfirmPanel/Box/Question")->getComponent<eng::Text>()->text,
              "Start a new climb? The current one will be lost.");
    EXPECT_EQ(m.w.prefs().getInt("Fail"), 5) << "nothing erased yet";
    EXPECT_TRUE(m.interactable("NewGameButton"));

    m.menu().CancelNewGame();
    EXPECT_FALSE(m.active("/Canvas/ConfirmPanel"));
    // Three seconds go by, so a load that was started in spite of the cancel would have time to
    // show its screen.
    m.w.step(150);
    EXPECT_FALSE(m.active("/Canvas/LoadingScreen"));
    EXPECT_EQ(m.w.prefs().getInt("Fail"), 5);
    EXPECT_EQ(m.w.prefs().getFloat("posY"), 120.0f);

    m.menu().NewGame();
    m.menu().ConfirmNewGame();
    EXPECT_FALSE(m.active("/Canvas/ConfirmPanel"));
    // The falls are gone as soon as the call returns, before the world has loaded, while the
    // record survives.
    EXPECT_EQ(m.w.prefs().getInt("Fail"), 0);
    EXPECT_EQ(m.w.prefs().getFloat("RecordMin"), 3.0f);
    m.runToWorld();
    EXPECT_TRUE(m.inWorld());
}

TEST(MenuManager, TheQuestionSpeaksRussianOnARussianDevice)
{
    // The stored run is needed here: on an empty store New Game would start without asking, and
    // there would be no question to read.
    Menu m(kWorld, "ru", aRun);
    m.menu().NewGame();
    EXPECT_EQ(m.w.find("/Canvas/ConfirmPanel/Box/Question")->getComponent<eng::Text>()->text,
              "Начать новое восхождение? Текущее будет потеряно.");
}

TEST(MenuManager, ContinueKeepsTheRunAndLoadsTheWorld)
{
    Menu m(kWorld, "en", aRun);
    // GameStart is what Continue calls. It disables its own button and starts a delayed load,
    // which leaves time for the New Game call below.
    m.menu().GameStart();
    EXPECT_FALSE(m.interactable("ContinueButton"));
    EXPECT_TRUE(m.interactable("NewGameButton")) << "each button disables only itself";
    m.menu().NewGame();
    EXPECT_TRUE(m.active("/Canvas/ConfirmPanel")) << "New Game still asks while Continue is on its way";
    // Cancelling closes only the question. The load started by Continue goes on, and the run's
    // values are unchanged when the world shows.
    m.menu().CancelNewGame();
    m.runToWorld();
    EXPECT_TRUE(m.inWorld());
    EXPECT_EQ(m.w.prefs().getInt("Fail"), 5);
    EXPECT_EQ(m.w.prefs().getFloat("posY"), 120.0f);
}

TEST(MenuManager, TheSwitchesSetTheMixerAndPersistIntoTheNextMenu)
{
    Menu m;
    // Setting the switch from code also runs its change handler, so the mixer and the store are
    // checked right away without a frame in between.
    m.get<eng::Toggle>("/Canvas/Buttons/SoundToggle")->setIsOn(true);
    m.get<eng::Toggle>("/Canvas/Buttons/MusicToggle")->setIsOn(true);
    EXPECT_FLOAT_EQ(m.level("SoundVolume"), -80);
    EXPECT_FLOAT_EQ(m.level("MusicVolume"), -80);
    EXPECT_EQ(m.w.prefs().getInt("OffSound"), 1);
    EXPECT_EQ(m.w.prefs().getInt("OffMusic"), 1);

    std::string error;
    // The menu is loaded again in the same engine, so its new switches can only get their state
    // from the store.
    ASSERT_TRUE(m.w.engine().scenes().loadNow("0", error)) << error;
    m.w.step();
    EXPECT_TRUE(m.get<eng::Toggle>("/Canvas/Buttons/SoundToggle")->isOn());
    EXPECT_TRUE(m.get<eng::Toggle>("/Canvas/Buttons/MusicToggle")->isOn());
    m.get<eng::Toggle>("/Canvas/Buttons/MusicToggle")->setIsOn(false);
    EXPECT_FLOAT_EQ(m.level("MusicVolume"), 0);
    EXPECT_EQ(m.w.prefs().getInt("OffMusic"), 0);
}

TEST(MenuManager, AFailedLoadShowsItsLineAndReturnsToTheMenuWithTheStoreUnchanged)
{
    struct Case {
        const char* name;
        bool newGame;
    };
    for (const Case& c : {Case{"New Game", true}, Case{"Continue", false}}) {
        SCOPED_TRACE(c.name);
        Menu m(kBrokenWorld, "en", aRun);
        // Created after the menu has loaded, so the count below covers only the attempt to load
        // the world.
        eng::LogCapture log;
        if (c.newGame) {
            m.menu().NewGame();
            m.menu().ConfirmNewGame();
        } else {
            m.menu().GameStart();
        }
        eng::Text* line = m.get<eng::Text>("/Canvas/LoadingScreen/Error");
        // Waits at most 200 frames, or 4 s, for the message. If it never comes, the text stays
        // empty and the checks below fail instead of the loop running on.
        for (int i = 0; i < 200 && line->text.empty(); ++i)
            m.w.step();
        EXPECT_TRUE(m.active("/Canvas/LoadingScreen"));
        // Searching backwards from position 0 can only match at the very start, so this is a
        // "begins with" test.
        EXPECT_EQ(line->text.rfind("The world could not be loaded: ", 0), 0u) << line->text;
        EXPECT_NE(line->text.find("Missing.wav"), std::string::npos) << line->text;
        EXPECT_EQ(line->text.find('\n'), std::string::npos);
        int errors = 0;
        for (const auto& l : log.lines())
            errors += l.level == eng::LogLevel::Error;
        EXPECT_EQ(errors, 1) << "one line in the log";

        // For New Game these values were already erased when the question was confirmed, so the
        // failed load has to bring the old store back, including the absence of keys it didn't
        // have. For Continue they were never changed.
        eng::ProgressStore& s = m.w.prefs();
        EXPECT_EQ(s.getInt("Fail"), 5);
        EXPECT_EQ(s.getFloat("posY"), 120.0f);
        EXPECT_EQ(s.getFloat("RecordMin"), 3.0f);
        EXPECT_FALSE(s.hasKey("LastX")) << "the new game's writes are gone";

        // Waits as long as the menu keeps the message up, plus 30 frames (0.6 s) of margin for the
        // way back to the menu.
        m.w.step(int(m.menu().errorSeconds / 0.02f) + 30);
        EXPECT_FALSE(m.active("/Canvas/LoadingScreen"));
        EXPECT_FALSE(m.inWorld());
        EXPECT_TRUE(m.interactable("ContinueButton"));
        EXPECT_TRUE(m.interactable("NewGameButton"));
        // The line on screen has to agree with the store again, not show the dashes of a new game.
        EXPECT_EQ(m.text("Falls"), "Falls: 5");
    }
}

TEST(MenuManager, TheBackKeyOpensTheExitPanelAndQuitQuits)
{
    Menu m;
    EXPECT_FALSE(m.active("/Canvas/ExitPanel"));
    // The key is down for exactly one frame, as a short press would be. The panel has to open in
    // that frame, since no other runs before the check.
    m.w.key(eng::Input::Key::Escape, true);
    m.w.step();
    m.w.key(eng::Input::Key::Escape, false);
    EXPECT_TRUE(m.active("/Canvas/ExitPanel"));
    // The back key only opens the panel. The request to quit comes from QuitTheGame, and the
    // platform records it, so the test can read it and go on.
    EXPECT_FALSE(m.w.engine().platform().quitRequested());
    m.menu().QuitTheGame();
    EXPECT_TRUE(m.w.engine().platform().quitRequested());
}

} // namespace
