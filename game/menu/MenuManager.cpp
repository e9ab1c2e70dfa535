#include "game/menu/MenuManager.h"

#include "engine/anim/Animator.h"
#include "engine/assets/SceneManager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Decibels.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Button.h"
#include "engine/ui/Slider.h"
#include "engine/ui/Text.h"
#include "engine/ui/Toggle.h"
#include "game/audio/SoundCatalogue.h"
#include "game/menu/AboutPanel.h"
#include "game/menu/LanguageRule.h"
#include "game/settings/ControlsPanel.h"
#include "game/world/ClockText.h"
#include "game/world/ProgressKeys.h"
#include "game/world/RunBundles.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

namespace game {

namespace {
constexpr float kOn = 0.0f;
constexpr float kOff = eng::kSilentDecibels;

// This and the next three helpers do nothing when the reference is empty, so a scene may leave
// those fields unset.
void fire(const eng::Ref<eng::Animator>& anim, const char* trigger)
{
    if (eng::Animator* a = anim.get())
        a->setTrigger(trigger);
}

void setText(const eng::Ref<eng::Text>& field, std::string value)
{
    if (eng::Text* t = field.get())
        t->setText(std::move(value));
}

void setInteractable(const eng::Ref<eng::Button>& button, bool on)
{
    if (eng::Button* b = button.get())
        b->setInteractable(on);
}

void setActive(const eng::Ref<eng::Object>& object, bool on)
{
    if (eng::Object* o = object.get())
        o->setActive(on);
}

} // namespace

void MenuManager::describe(eng::TypeBuilder<MenuManager>& t)
{
    t.field("fps", &MenuManager::fps);
    t.field("audio", &MenuManager::audio);
    t.field("Smixer", &MenuManager::Smixer);
    t.field("Mmixer", &MenuManager::Mmixer);
    t.field("soundToggle", &MenuManager::soundToggle);
    t.field("musicToggle", &MenuManager::musicToggle);
    t.field("ButtonAnim", &MenuManager::ButtonAnim);
    t.field("FadeAnim", &MenuManager::FadeAnim);
    t.field("LoadingScreen", &MenuManager::LoadingScreen);
    t.field("slider", &MenuManager::slider);
    t.field("ContinueButton", &MenuManager::ContinueButton);
    t.field("NewGameButton", &MenuManager::NewGameButton);
    t.field("ExitPanel", &MenuManager::ExitPanel);
    t.field("BestTime", &MenuManager::BestTime);
    t.field("Time", &MenuManager::Time);
    t.field("Falls", &MenuManager::Falls);
    t.field("RuBTime", &MenuManager::RuBTime);
    t.field("RuTime", &MenuManager::RuTime);
    t.field("RuFalls", &MenuManager::RuFalls);
    t.field("EngBTime", &MenuManager::EngBTime);
    t.field("EngTime", &MenuManager::EngTime);
    t.field("EngFalls", &MenuManager::EngFalls);
    t.field("ConfirmPanel", &MenuManager::ConfirmPanel);
    t.field("LoadError", &MenuManager::LoadError);
    t.field("RuLoadError", &MenuManager::RuLoadError);
    t.field("EngLoadError", &MenuManager::EngLoadError);
    t.field("errorSeconds", &MenuManager::errorSeconds);
    t.method("ButtonSound", &MenuManager::ButtonSound);
    t.method("GameStart", &MenuManager::GameStart);
    t.method("NewGame", &MenuManager::NewGame);
    t.method("ConfirmNewGame", &MenuManager::ConfirmNewGame);
    t.method("CancelNewGame", &MenuManager::CancelNewGame);
    t.method("QuitTheGame", &MenuManager::QuitTheGame);
    t.method("TurnOffSound", &MenuManager::TurnOffSound);
    t.method("TurnOffMusic", &MenuManager::TurnOffMusic);
    t.method("LoadLevel", &MenuManager::LoadLevel);
}

void MenuManager::setLevel(const char* parameter, float decibels)
{
    if (eng::AudioSystem* a = scene().system<eng::AudioSystem>())
        a->setFloat(parameter, decibels);
}

std::string MenuManager::timeLine(const std::string& label, float minutes, float seconds)
{
    if (minutes == 0 && seconds == 0)
        return label + "--:--";
    return label + clockText(roundedClock(minutes, seconds));
}

std::string MenuManager::fallsLine(const std::string& label, int fails)
{
    return label + (fails == 0 ? std::string("--") : std::to_string(fails));
}

void MenuManager::onStart()
{
    time().setVSyncCount(0);
    time().setTargetFrameRate(fps);
    audio = object().getComponent<MainMenuSounds>();

    // Despite its name, a non-zero DisConBut enables Continue; NewGame() reads the same value as
    // the sign of an existing run.
    setInteractable(ContinueButton, get(prefs(), keys::DisConBut) != 0);

    // The switches are inverted: a stored 1 means off and shows as a toggle that is on. The toggle
    // is set without notifying, so the level is applied separately below.
    const bool soundOff = get(prefs(), keys::OffSound) == 1;
    if (eng::Toggle* t = soundToggle.get())
        t->setIsOnWithoutNotify(soundOff);
    setLevel("SoundVolume", soundOff ? kOff : kOn);
    const bool musicOff = get(prefs(), keys::OffMusic) == 1;
    if (eng::Toggle* t = musicToggle.get())
        t->setIsOnWithoutNotify(musicOff);
    setLevel("MusicVolume", musicOff ? kOff : kOn);

    if (MainMenuSounds* a = audio.get())
        a->PlayMusic("MainMenu");
    showStatistics();
}

void MenuManager::showStatistics()
{
    const float recordMin = get(prefs(), keys::RecordMin), recordSec = get(prefs(), keys::RecordSec);
    const float minutes = get(prefs(), keys::TimerMinutes), seconds = get(prefs(), keys::TimerSeconds);
    const int fails = get(prefs(), keys::Fail);
    const bool ru = isRussian(scene());
    setText(BestTime, timeLine(ru ? RuBTime : EngBTime, recordMin, recordSec));
    setText(Time, timeLine(ru ? RuTime : EngTime, minutes, seconds));
    setText(Falls, fallsLine(ru ? RuFalls : EngFalls, fails));
}

void MenuManager::update()
{
    if (time().targetFrameRate() != fps)
        time().setTargetFrameRate(fps);
    if (input().backPressed() && !ControlsPanel::takesTheBackKey(scene()) &&
        !AboutPanel::takesTheBackKey(scene()))
        setActive(ExitPanel, true);
}

void MenuManager::ButtonSound()
{
    if (MainMenuSounds* a = audio.get())
        a->Play("Button");
}

void MenuManager::GameStart()
{
    if (MainMenuSounds* a = audio.get())
        a->Play("StartButton");
    // Blocks a second press, which would start a second routine and a second load.
    setInteractable(ContinueButton, false);
    fire(ButtonAnim, "StartTheGame");
    startRoutine(StartTheGame());
}

// The load begins 2 s after the press: 0.5 s for the button animation, then 1.5 s for the fade.
eng::Routine MenuManager::StartTheGame()
{
    co_await eng::wait(0.5f);
    fire(FadeAnim, "FadeIn");
    if (MainMenuSounds* a = audio.get())
        a->StopMusic("MainMenu");
    co_await eng::wait(1.5f);
    startRoutine(LoadAsynchronasly(kWorldScene));
}

// Without a stored run, or with no ConfirmPanel set, the new game starts without asking.
void MenuManager::NewGame()
{
    // A run exists: erasing it takes a second, deliberate press (also while Continue is on its way).
    if (get(prefs(), keys::DisConBut) != 0 && ConfirmPanel.get()) {
        setActive(ConfirmPanel, true);
        return;
    }
    ConfirmNewGame();
}

void MenuManager::CancelNewGame()
{
    setActive(ConfirmPanel, false);
}

void MenuManager::ConfirmNewGame()
{
    setActive(ConfirmPanel, false);
    setInteractable(NewGameButton, false);
    // Must come before StartNewGame() runs, since that routine overwrites the progress as its
    // first step.
    beforeNewGame = prefs().snapshot();
    if (MainMenuSounds* a = audio.get()) {
        a->Play("StartButton");
        a->StopMusic("MainMenu");
    }
    fire(ButtonAnim, "NewGame");
    startRoutine(StartNewGame());
}

eng::Routine MenuManager::StartNewGame()
{
    writeNewGame(prefs());
    co_await eng::wait(0.5f);
    fire(FadeAnim, "FadeIn");
    co_await eng::wait(1.5f);
    startRoutine(LoadAsynchronasly(kWorldScene));
}

void MenuManager::LoadLevel(int scenceIndex)
{
    startRoutine(LoadAsynchronasly(scenceIndex));
}

eng::Routine MenuManager::LoadAsynchronasly(int sceneIndex)
{
    eng::SceneManager* scenes = scene().service<eng::SceneManager>();
    if (!scenes)
        co_return;
    // Kept by reference across frames, so this relies on the scene manager keeping the operation
    // alive until isDone has been seen.
    const eng::AsyncLoad& operation = scenes->loadSceneAsync(sceneIndex);
    setActive(LoadingScreen, true);
    setText(LoadError, "");
    while (true) {
        if (operation.isDone) {
            if (operation.failed)
                startRoutine(returnToMenu(operation.error));
            co_return;
        }
        // Progress is scaled so that 0.9 already fills the bar: 0.45 shows 0.5, and 0.9 or more is
        // clamped to 1.
        if (eng::Slider* s = slider.get())
            s->setValue(std::clamp(operation.progress / 0.9f, 0.0f, 1.0f));
        co_await eng::nextFrame();
    }
}

// Takes the error by value, so the routine owns its text and does not depend on how long the load
// operation lives.
eng::Routine MenuManager::returnToMenu(std::string error)
{
    // The engine has logged the line already; the loading screen shows it to the player.
    setText(LoadError, (isRussian(scene()) ? RuLoadError : EngLoadError) + error);
    // Set only by a confirmed New Game. Clearing it after the restore keeps a later failed load
    // from bringing back this old snapshot.
    if (beforeNewGame) {
        prefs().restore(*beforeNewGame);
        beforeNewGame.reset();
    }
    co_await eng::waitReal(errorSeconds);
    setActive(LoadingScreen, false);
    fire(FadeAnim, "FadeOut");
    // Read again after the restore: a run that New Game erased is back, so Continue is enabled for
    // it.
    setInteractable(ContinueButton, get(prefs(), keys::DisConBut) != 0);
    setInteractable(NewGameButton, true);
    showStatistics();
    // Both start buttons stop the music, but LoadLevel() does not, so it is started only if it is
    // not playing.
    if (MainMenuSounds* a = audio.get())
        if (!a->IsMusicPlaying("MainMenu"))
            a->PlayMusic("MainMenu");
}

void MenuManager::QuitTheGame()
{
    if (eng::Platform* p = scene().service<eng::Platform>())
        p->quit();
}

// Level and stored value change together, so onStart() brings back the same state next time.
void MenuManager::TurnOffSound(bool ToggleValue)
{
    setLevel("SoundVolume", ToggleValue ? kOff : kOn);
    set(prefs(), keys::OffSound, ToggleValue ? 1 : 0);
}

void MenuManager::TurnOffMusic(bool ToggleValue)
{
    setLevel("MusicVolume", ToggleValue ? kOff : kOn);
    set(prefs(), keys::OffMusic, ToggleValue ? 1 : 0);
}

} // namespace game
