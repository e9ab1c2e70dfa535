// The player's settings: kept across a restart, a damaged file costs only the settings, and remapped
// keys drive the hero through the real keyboard path.
#include "game/settings/Settings.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/Object.h"
#include "engine/input/SdlInput.h"
#include "engine/platform/SettingsStore.h"
#include "engine/runtime/Engine.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "game/menu/MenuManager.h"
#include "game/menu/TVShader.h"
#include "game/player/Movement.h"
#include "game/run/RunSettings.h"
#include "game/settings/ControlsPanel.h"
#include "game/settings/PlayerSettings.h"
#include "support/TestWorld.h"

#include <SDL.h>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;
using Key = eng::Input::Key;

// A game on a data folder of its own, as the app runs it.
class Game {
public:
    // Starts the engine on the given folder. Building a second Game on the same folder is how
    // these tests restart the app, so the class flags are reset here for every run and not once
    // per test.
    explicit Game(const fs::path& dataDir) : engine_(config(dataDir))
    {
        game::resetClassFlags();
        std::string error;
        // An ASSERT cannot be used in a constructor because it returns from the function, so a
        // failed start is recorded with its message and the constructor goes on.
        EXPECT_TRUE(engine_.init(game::registerGameTypes, error)) << error;
        engine_.scenes().setWaitForReads(true);
    }
    // The restart test never flushes by hand and looks for settings.json as soon as this has run,
    // so whatever the run has stored must be on disk by the time the Game is gone.
    ~Game() { engine_.shutdown(); }

    // Loads the scene within the call and then runs two frames, also after a failure. The result
    // is returned so that a test can stop on it with ASSERT_TRUE, while the reason is already
    // reported here.
    bool load(const char* scene)
    {
        std::string error;
        const bool ok = engine_.scenes().loadNow(scene, error);
        EXPECT_TRUE(ok) << error;
        step(2);
        return ok;
    }
    // Each frame is 20 ms, so step(40) is 0.8 s of play. beginFrame() follows frame(), so that
    // input noted between two steps is read by the next frame before a new input frame begins.
    void step(int frames = 1)
    {
        for (int i = 0; i < frames; ++i) {
            engine_.frame(0.02f);
            engine_.input().beginFrame();
        }
    }
    eng::Engine& engine() { return engine_; }
    eng::Object* find(std::string_view path) { return engine_.scene().findPath(path); }
    // Returns null when either the object or the component is absent. Only an absent object is
    // reported here, so a test that wants a clear failure for the component asserts on the result.
    template <class T> T* get(std::string_view path)
    {
        eng::Object* o = find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->getComponent<T>() : nullptr;
    }
    float mixerLevel(const char* parameter)
    {
        // 99 lies far outside the -80 to 0 range of levelToDecibels, so a scene without an audio
        // system fails the comparison and cannot pass for the 0 dB of full volume.
        float db = 99;
        if (eng::AudioSystem* a = engine_.scene().system<eng::AudioSystem>())
            a->mixer().getFloat(parameter, db);
        return db;
    }

private:
    // Static because it is called to initialize engine_, before the Game has any constructed
    // member. The language is fixed so that the results do not depend on the machine's own.
    static eng::EngineConfig config(const fs::path& dataDir)
    {
        eng::EngineConfig c;
        c.assetDir = EMBERLEAP_ASSET_DIR;
        c.dataDir = dataDir;
        c.headless = true;
        c.mute = true;
        c.language = "en";
        return c;
    }
    eng::Engine engine_;
};

// A fresh folder that is deleted with the object. The tests declare it before the Game:
// destruction runs in reverse order, so the engine has shut down before its data folder
// disappears.
class TempDir {
public:
    TempDir()
    {
        std::string pattern = (fs::temp_directory_path() / "emberleap-settings-XXXXXX").string();
        // mkdtemp replaces the six X characters in place and creates the folder, which is why the
        // pattern is a writable std::string and not a literal.
        path_ = ::mkdtemp(pattern.data());
    }
    ~TempDir() { fs::remove_all(path_); }
    const fs::path& path() const { return path_; }

private:
    fs::path path_;
};

// The bindings under test go by key code, so only the event type and keysym.sym are filled in.
SDL_Event keyEvent(SDL_Keycode key, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}

// The first Game changes settings through the same methods and buttons as the menu and is then
// destroyed; the second opens the same folder and must find the changes in its mixer, key bindings
// and slider.
TEST(PlayerSettings, VolumesTogglesAndKeysSurviveARestartAndLeaveTheProgressAlone)
{
    TempDir data;
    {
        Game g(data.path());
        ASSERT_TRUE(g.load("menu"));
        auto* settings = g.get<game::PlayerSettings>("/Canvas");
        ASSERT_NE(settings, nullptr);
        settings->SetMusicVolume(0.25f);
        settings->SetMasterVolume(0.5f);
        settings->SetGhostRun(false);
        // No frame runs between the setter and this check: the mixer has to follow within the
        // call.
        EXPECT_NEAR(g.mixerLevel("MusicLevel"), game::PlayerSettings::levelToDecibels(0.25f), 1e-4);

        // The controls panel as a player uses it: open it, pick "Left", press J.
        g.get<eng::Button>("/Canvas/Buttons/SettingsButton")->onClick.invoke();
        g.get<eng::Button>("/Canvas/SettingsPanel/Box/ControlsButton")->onClick.invoke();
        g.step();
        g.get<eng::Button>("/Canvas/SettingsPanel/ControlsPanel/Box/Row0")->onClick.invoke();
        g.step();
        // Row0 is now waiting, so the next key code becomes its binding. The click needs its own
        // frame first, and the key another one to be taken.
        g.engine().input().noteKeyCodeDown(SDLK_j);
        g.step();
        EXPECT_EQ(g.engine().input().keyForCode(SDLK_j), Key::Left);
        // Key::Count is the answer for a code bound to nothing. Each action has two slots; J
        // replaces the arrow in the first one and leaves A in the second.
        EXPECT_EQ(g.engine().input().keyForCode(SDLK_LEFT), Key::Count) << "J took the first slot";
    }
    ASSERT_TRUE(fs::exists(data.path() / "settings.json"));
    EXPECT_FALSE(fs::exists(data.path() / "progress.json")) << "settings are not progress";

    Game g(data.path());
    // Goes back to the default keys before the menu loads, so that finding J on Left afterwards
    // shows that the load itself applies the stored bindings.
    g.engine().input().resetKeyBindings();
    ASSERT_TRUE(g.load("menu"));
    EXPECT_EQ(g.engine().input().keyForCode(SDLK_j), Key::Left);
    EXPECT_EQ(g.engine().input().keyForCode(SDLK_a), Key::Left) << "the second slot kept its key";
    EXPECT_NEAR(g.mixerLevel("MusicLevel"), game::PlayerSettings::levelToDecibels(0.25f), 1e-4);
    EXPECT_NEAR(g.mixerLevel("MasterLevel"), game::PlayerSettings::levelToDecibels(0.5f), 1e-4);
    // The effects volume was not touched, so it stays at level 1, which is 0 dB.
    EXPECT_NEAR(g.mixerLevel("EffectsLevel"), 0, 1e-4);
    const eng::SettingsStore* s = game::Settings::store(g.engine().scene());
    // number() gives switches as 0 or 1, which the EXPECT macros read as false or true.
    EXPECT_FALSE(game::Settings::number(s, "GhostRun"));
    EXPECT_TRUE(game::Settings::number(s, "ScreenEffect")) << "an untouched setting keeps its default";
    EXPECT_NEAR(g.get<eng::Slider>("/Canvas/SettingsPanel/Box/MusicSlider")->value(), 0.25f, 1e-6)
        << "the slider shows the stored level";
}

TEST(PlayerSettings, ADamagedSettingsFileIsReportedAndCostsNothingElse)
{
    TempDir data;
    {
        // Progress is written and closed first, by a store of its own, so that the later checks
        // can tell whether the damaged neighbour file affected it.
        eng::ProgressStore progress;
        progress.open(data.path());
        progress.setInt("Fail", 7);
        progress.setFloat("RecordMin", 3);
        ASSERT_TRUE(progress.flush());
    }
    // The text breaks off after a key, with no value and no closing braces, so it is not valid
    // JSON. The temporary stream closes at the end of this statement, and the file is complete
    // before the engine opens it.
    std::ofstream(data.path() / "settings.json") << "{ \"version\": 1, \"ints\": { \"Key.Left\": ";

    // Placed before the Game so that lines logged while the engine starts are caught too.
    eng::LogCapture log;
    Game g(data.path());
    ASSERT_TRUE(g.load("menu"));
    int reports = 0;
    for (const auto& line : log.lines())
        if (line.text.find("settings file") != std::string::npos &&
            line.text.find("is damaged") != std::string::npos) {
            ++reports;
            // The report must stay on a single log line, whatever detail about the damage it
            // carries.
            EXPECT_EQ(line.text.find('\n'), std::string::npos);
        }
    // One report for the whole run, although both the engine start and the menu load lie within
    // the capture.
    EXPECT_EQ(reports, 1);
    EXPECT_EQ(g.engine().input().keyForCode(SDLK_LEFT), Key::Left) << "default keys";
    EXPECT_NEAR(g.mixerLevel("MasterLevel"), 0, 1e-4) << "default volume";
    EXPECT_EQ(g.engine().prefs().getInt("Fail"), 7) << "progress untouched";
    EXPECT_EQ(g.engine().prefs().getFloat("RecordMin"), 3);
    bool keptAside = false;
    for (const auto& f : fs::directory_iterator(data.path()))
        keptAside = keptAside || f.path().filename().string().rfind("settings.json.damaged-", 0) == 0;
    EXPECT_TRUE(keptAside) << "the damaged file is kept for a look";
}

// Escape while the controls panel waits for a key cancels the wait and nothing else: the exit
// panel stays shut. Once the wait is over, Escape asks to quit again.
TEST(PlayerSettings, EscapeCancellingAKeyWaitDoesNotAskToQuit)
{
    TempDir data;
    Game g(data.path());
    ASSERT_TRUE(g.load("menu"));
    g.get<eng::Button>("/Canvas/Buttons/SettingsButton")->onClick.invoke();
    g.get<eng::Button>("/Canvas/SettingsPanel/Box/ControlsButton")->onClick.invoke();
    g.step();
    g.get<eng::Button>("/Canvas/SettingsPanel/ControlsPanel/Box/Row0")->onClick.invoke();
    g.step();
    auto* panel = g.get<game::ControlsPanel>("/Canvas/SettingsPanel/ControlsPanel");
    ASSERT_NE(panel, nullptr);
    // waitingRow() is the index of the row that waits for a key, here 0 for Row0, and -1 when none
    // does.
    ASSERT_EQ(panel->waitingRow(), 0);
    const auto* menu = g.engine().scene().findObjectOfType<game::MenuManager>();
    ASSERT_NE(menu, nullptr);
    eng::Object* exitPanel = menu->ExitPanel.get();
    ASSERT_NE(exitPanel, nullptr);
    // Press and release get a frame each, so the second call counts as a new press and not as the
    // first one still held.
    auto escape = [&] {
        g.engine().input().setKey(Key::Escape, true, 1);
        g.step();
        g.engine().input().setKey(Key::Escape, false, 1);
        g.step();
    };
    escape();
    EXPECT_EQ(panel->waitingRow(), -1) << "Escape cancels the wait";
    // The panel and the menu both listen for Escape. The press that ends the wait must not reach
    // the menu as well, even though the wait is already over when this is checked.
    EXPECT_FALSE(exitPanel->activeSelf()) << "the cancelling press is the panel's";
    escape();
    EXPECT_TRUE(exitPanel->activeSelf()) << "with no wait, Escape asks to quit";
}

TEST(PlayerSettings, HandEditedValuesOutOfRangeReadAsTheNearestSense)
{
    // This store is never opened on a folder, so the values live in memory only. They are set
    // directly on it, as a hand-edited file would supply them, and the limits are applied when
    // Settings reads them.
    eng::SettingsStore s;
    s.setFloat("Volume.Music", 3.5f);
    s.setFloat("Volume.Effects", -1);
    s.setInt("GhostRun", 5);
    EXPECT_EQ(game::Settings::number(&s, "Volume.Music"), 1.0f);
    EXPECT_EQ(game::Settings::number(&s, "Volume.Effects"), 0.0f);
    // A switch has only two values, so 5 reads as 1, just as the volume 3.5 comes down to 1 and -1
    // comes up to 0.
    EXPECT_EQ(game::Settings::number(&s, "GhostRun"), 1.0f);
    EXPECT_EQ(game::Settings::number(&s, "ChargePips"), 0.0f) << "absent: the default";
    // Key.Left is absent too, so this is its default. SDLK_LEFT is 1073741904; a float near that
    // size moves in steps of 128 and would turn it into 1073741952, a different key, hence whole()
    // beside number().
    EXPECT_EQ(game::Settings::whole(&s, "Key.Left"), int(SDLK_LEFT)) << "key codes stay exact";
    // An unknown name is no failure for the caller: it reads as 0 and leaves a log line that names
    // it.
    eng::LogCapture log;
    EXPECT_EQ(game::Settings::number(&s, "NoSuchThing"), 0.0f);
    EXPECT_TRUE(log.contains("unknown setting \"NoSuchThing\""));
}

TEST(PlayerSettings, VolumeLevelsBecomeMixerDecibels)
{
    struct Case {
        // The decibels fit 40 * log10(level): 0.5 gives -12.04 and 0.1 gives -40. 0.001 would give
        // -120 and is held at the floor of -80, where zero and negative levels also end; levels
        // above 1 are held at 0.
        float level, decibels;
    } cases[] = {{1, 0}, {0.5f, -12.0412f}, {0.1f, -40}, {0, -80}, {-0.5f, -80}, {0.001f, -80}, {2, 0}};
    for (const Case& c : cases)
        EXPECT_NEAR(game::PlayerSettings::levelToDecibels(c.level), c.decibels, 1e-3) << c.level;
}

TEST(PlayerSettings, RemappedKeysDriveTheHero)
{
    TempDir data;
    {
        // The bindings are stored and flushed before the Game exists, so they can reach the hero
        // only through the file and the scene load.
        eng::SettingsStore s;
        s.open(data.path());
        game::Settings::setWhole(s, "Key.Left", SDLK_j);
        // Code 0 empties a slot. Without this, A would still steer left from the second slot.
        game::Settings::setWhole(s, "Key.Left.2", 0);
        game::Settings::setWhole(s, "Key.Jump", SDLK_k);
        ASSERT_TRUE(s.flush());
    }
    Game g(data.path());
    ASSERT_TRUE(g.load("testroom"));
    g.step(40); // settle on the floor
    eng::Object* hero = g.find("/Player");
    ASSERT_NE(hero, nullptr);
    // Turns SDL events into engine input, so the whole way from a key event to the hero's movement
    // is covered, where other tests set the engine's keys directly.
    eng::SdlInput keyboard;
    eng::Input& in = g.engine().input();
    // Returns how far the hero moved along x, negative to the left. The ten frames after the
    // release let him come to rest, so that one measurement does not run into the next.
    auto hold = [&](SDL_Keycode key, int frames) {
        const float x0 = hero->position().x;
        keyboard.handle(keyEvent(key, true), in);
        g.step(frames);
        keyboard.handle(keyEvent(key, false), in);
        g.step(10);
        return hero->position().x - x0;
    };
    EXPECT_NEAR(hold(SDLK_LEFT, 20), 0, 0.05) << "the arrow no longer steers";
    EXPECT_NEAR(hold(SDLK_a, 20), 0, 0.05) << "nor the emptied second slot";
    EXPECT_LT(hold(SDLK_j, 20), -0.5) << "J walks the hero left";
    EXPECT_GT(hold(SDLK_RIGHT, 20), 0.5) << "untouched bindings still work";

    // K is the jump now: holding it crouches the hero for a charge, Space does nothing.
    keyboard.handle(keyEvent(SDLK_SPACE, true), in);
    g.step(3);
    EXPECT_FALSE(in.getButton("Jump"));
    keyboard.handle(keyEvent(SDLK_SPACE, false), in);
    keyboard.handle(keyEvent(SDLK_k, true), in);
    g.step(3);
    EXPECT_TRUE(in.getButton("Jump"));
    EXPECT_TRUE(hero->getComponent<game::Movement>()->Sit) << "crouched for the charge";
    keyboard.handle(keyEvent(SDLK_k, false), in);
    g.step();
}

// The settings panel from the keyboard: the focus starts on the first slider, left and right move it.
TEST(PlayerSettings, ArrowsMoveAFocusedSliderAndTheLevelFollows)
{
    test::TestWorld w;
    std::string error;
    ASSERT_TRUE(w.engine().scenes().loadNow("menu", error)) << error;
    w.step(2);
    w.find("/Canvas/Buttons/SettingsButton")->getComponent<eng::Button>()->onClick.invoke();
    w.step(2);
    auto* slider = w.find("/Canvas/SettingsPanel/Box/MusicSlider")->getComponent<eng::Slider>();
    // Press and release each get a step, so that every tap counts as one separate press.
    auto tap = [&](Key k) {
        w.key(k, true);
        w.step();
        w.key(k, false);
        w.step();
    };
    tap(Key::Down);
    tap(Key::Down); // master, effects, music
    // The slider starts at 1 and each tap moves it by 0.1, so three taps left give 0.7 and the
    // later one to the right gives 0.8.
    tap(Key::Left);
    tap(Key::Left);
    tap(Key::Left);
    EXPECT_NEAR(slider->value(), 0.7f, 1e-5);
    // One key press has to reach three places: the slider, the stored setting and the mixer, where
    // 0.7 is about -6.2 dB.
    EXPECT_NEAR(game::Settings::number(w.scene(), "Volume.Music"), 0.7f, 1e-5);
    float db = 0;
    w.scene().system<eng::AudioSystem>()->mixer().getFloat("MusicLevel", db);
    EXPECT_NEAR(db, game::PlayerSettings::levelToDecibels(0.7f), 1e-3);
    tap(Key::Right);
    EXPECT_NEAR(slider->value(), 0.8f, 1e-5);
    EXPECT_NEAR(w.find("/Canvas/SettingsPanel/Box/MasterSlider")->getComponent<eng::Slider>()->value(), 1.0f,
                1e-6)
        << "only the focused slider moves";
}

// The run aids read their switches from the settings when a scene starts.
TEST(PlayerSettings, TheRunAidsFollowTheirToggles)
{
    test::TestWorld w;
    eng::SettingsStore* s = game::Settings::store(w.scene());
    ASSERT_NE(s, nullptr);
    // With nothing stored, the ghost run is on and the charge pips are off. Both functions read
    // the store at each call, so the changes below show up without a reload.
    EXPECT_TRUE(game::ghostRunDefault(w.scene()));
    EXPECT_FALSE(game::chargePipsDefault(w.scene()));
    game::Settings::set(*s, "GhostRun", 0);
    game::Settings::set(*s, "ChargePips", 1);
    EXPECT_FALSE(game::ghostRunDefault(w.scene()));
    EXPECT_TRUE(game::chargePipsDefault(w.scene()));
}

// The screen effect starts as the settings say, and its toggle switches it at once.
TEST(PlayerSettings, TheScreenEffectFollowsItsToggle)
{
    test::TestWorld w;
    eng::SettingsStore* s = game::Settings::store(w.scene());
    ASSERT_NE(s, nullptr);
    // Stored before the world loads, because the first half checks what the effect reads as it
    // starts.
    game::Settings::set(*s, "ScreenEffect", 0);
    std::string error;
    ASSERT_TRUE(w.engine().scenes().loadNow("world", error)) << error;
    w.step(2);
    std::vector<game::TVShader*> effects;
    w.scene().findObjectsOfType(effects);
    ASSERT_EQ(effects.size(), 1u);
    EXPECT_FALSE(effects[0]->effectOn());
    std::vector<game::PlayerSettings*> panels;
    // The settings component is looked for under every root object, so the test does not depend on
    // where the world scene keeps it.
    for (int i = 0; i < w.scene().rootCount(); ++i)
        w.scene().root(i)->getComponentsInChildren(panels, true);
    ASSERT_FALSE(panels.empty());
    panels[0]->SetScreenEffect(true);
    // Checked without a step in between: the toggle must reach the running effect within the call,
    // and the next check shows that it is stored as well.
    EXPECT_TRUE(effects[0]->effectOn());
    EXPECT_TRUE(game::Settings::isOn(*effects[0], "ScreenEffect"));
}

TEST(PauseKey, StartOrPOpensThePausePanelAndClosesItAgain)
{
    test::TestWorld w;
    std::string error;
    ASSERT_TRUE(w.engine().scenes().loadNow("testroom", error)) << error;
    w.step(2);
    eng::Object* panel = w.find("/Canvas/PausePanel");
    ASSERT_NE(panel, nullptr);
    ASSERT_FALSE(panel->activeInHierarchy());
    auto press = [&] {
        // The press comes from the gamepad source. Its release needs a step of its own, otherwise
        // the second press would not be a new one.
        w.input().setKey(Key::Pause, true, eng::Input::kPadSource);
        w.step();
        w.input().setKey(Key::Pause, false, eng::Input::kPadSource);
        w.step();
    };
    press();
    EXPECT_TRUE(panel->activeInHierarchy());
    // Pausing sets the time scale to 0, yet frames still run and read input, which is what allows
    // the second press to close the panel.
    EXPECT_EQ(w.scene().time().timeScale(), 0.0f);
    press();
    EXPECT_FALSE(panel->activeInHierarchy());
    EXPECT_EQ(w.scene().time().timeScale(), 1.0f);
}

} // namespace
