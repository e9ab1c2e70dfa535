#pragma once
// The main menu (scene 0): Continue and New Game, the sound and music switches, the exit panel on
// the back key, the statistics lines of the last run, and the asynchronous load of the world behind
// the loading screen. New Game over an existing run asks first (ConfirmPanel); a load that fails
// shows its line on the loading screen, puts the progress back as it was and returns to the menu.
#include "engine/audio/Mixer.h"
#include "engine/core/Describe.h"
#include "engine/platform/ProgressStore.h"

#include <optional>
#include <string>

namespace eng {
class Animator;
class Button;
class Slider;
class Text;
class Toggle;
struct AsyncLoad;
} // namespace eng

namespace game {

class MainMenuSounds;

class MenuManager : public eng::Component {
    EMBER_COMPONENT(MenuManager)
public:
    static constexpr int kWorldScene = 1;

    int fps = 60;                       // target frame rate
    eng::Ref<MainMenuSounds> audio;     // taken from the own object before the first frame
    eng::Asset<eng::Mixer> Smixer;      // has "SoundVolume"
    eng::Asset<eng::Mixer> Mmixer;      // has "MusicVolume"
    eng::Ref<eng::Toggle> soundToggle;  // on: effects off
    eng::Ref<eng::Toggle> musicToggle;  // on: music off
    eng::Ref<eng::Animator> ButtonAnim; // triggers "StartTheGame", "NewGame"
    eng::Ref<eng::Animator> FadeAnim;   // triggers "FadeIn" (to black), "FadeOut" (back)
    eng::Ref<eng::Object> LoadingScreen;
    eng::Ref<eng::Slider> slider; // loading progress, 0 to 1
    eng::Ref<eng::Button> ContinueButton;
    eng::Ref<eng::Button> NewGameButton;
    eng::Ref<eng::Object> ExitPanel;
    eng::Ref<eng::Text> BestTime;
    eng::Ref<eng::Text> Time;
    eng::Ref<eng::Text> Falls;
    std::string RuBTime, RuTime, RuFalls;    // labels, Russian
    std::string EngBTime, EngTime, EngFalls; // labels, English
    // New Game over an existing run opens this question; its buttons call ConfirmNewGame or CancelNewGame.
    eng::Ref<eng::Object> ConfirmPanel;
    // The loading screen's line for a load that failed, after the label of the device language.
    eng::Ref<eng::Text> LoadError;
    std::string RuLoadError, EngLoadError;
    float errorSeconds = 3; // how long a failed load's line shows before the menu comes back

    void onStart() override;
    void update() override;

    void ButtonSound();
    void GameStart();
    void NewGame();
    void ConfirmNewGame();
    void CancelNewGame();
    void QuitTheGame();
    void TurnOffSound(bool ToggleValue);
    void TurnOffMusic(bool ToggleValue);
    void LoadLevel(int scenceIndex);

    eng::Routine StartTheGame();
    eng::Routine StartNewGame();
    eng::Routine LoadAsynchronasly(int sceneIndex);

    // The statistics lines: label and value, "--:--" / "--" for nothing stored.
    static std::string timeLine(const std::string& label, float minutes, float seconds);
    static std::string fallsLine(const std::string& label, int fails);

    static void describe(eng::TypeBuilder<MenuManager>& t);

private:
    void showStatistics();
    void setLevel(const char* parameter, float decibels);
    eng::Routine returnToMenu(std::string error);

    // The progress as it was before New Game erased it, put back if the world cannot be loaded.
    std::optional<eng::ProgressStore::Snapshot> beforeNewGame;
};

} // namespace game
