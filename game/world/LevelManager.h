#pragma once
// The run manager of the game scene. It streams the rooms (room n is index n of GridPlatforms,
// GridBackgrounds and Boundarys, numbered from 0 at the bottom): when a check trigger raises
// CheckPlayerPos::CheckPos it finds the room whose boundary object is active, keeps that room and its
// two neighbours active and switches the others off, and moves the music to the room's zone with
// fades. The check also runs whenever the hero turns up in a room that is switched off (a
// placement: the save point, a teleport, a script), so it never stands over switched-off floors.
// Before its first frame it restores the scene from the progress store, and in its first frame the
// music follows the hero's room. It also runs the
// sequences that end a stretch of play: the death screen after Dead(), the completion sequence
// after LevelCompleted(), and the resets, which store their bundle of progress and reload the world.
#include "engine/audio/Mixer.h"
#include "engine/core/Describe.h"

#include <string>
#include <vector>

namespace eng {
class Animator;
}

namespace game {

class AudioManager;
class ShowAchievement;

class LevelManager : public eng::Component {
    EMBER_COMPONENT(LevelManager)
public:
    std::vector<eng::Ref<eng::Object>> GridPlatforms;   // room n's platforms and contents
    std::vector<eng::Ref<eng::Object>> GridBackgrounds; // room n's background; entries may be empty
    eng::Ref<eng::Object> WaterSheep;                   // stands in rooms 33 to 35 until it panics
    std::vector<eng::Ref<eng::Object>> Boundarys;       // room n's "Boundary"; its length is the room count
    eng::Ref<eng::Object> AstralCage;
    eng::Ref<eng::Object> Astral;
    eng::Ref<eng::Object> Rezzetta;
    eng::Ref<eng::Object> RezzettaIceBlock;
    eng::Asset<eng::Mixer> audioMixer; // the mixer of "MusicVolume" (the scene runs one mixer)
    eng::Ref<AudioManager> Musics;
    std::string NextMusic;                 // the track the hero's zone asks for
    std::string CurrentMusic;              // the track now playing
    eng::Ref<eng::Object> BlackScreenFade; // the full-screen fade; trigger "FadeIn" goes to black
    eng::Ref<eng::Object> Tutorial;
    // An imported map's object: when set and Boundarys is empty, its rooms ("Room<n>" with
    // "Platforms", "Background" and "Boundary") fill the three room arrays when this is created.
    eng::Ref<eng::Object> map;

    eng::Ref<eng::Object> CatHero;         // the boss; gone once the death screen shows
    eng::Ref<eng::Object> FinalStats;      // the final statistics screen, shown by the completion
    eng::Ref<eng::Object> DeadStats;       // the death screen; a state machine on it has the trigger "Start"
    eng::Ref<ShowAchievement> Achievement; // the achievement pop-up

    int deaths = 0;      // calls of Dead() so far (diagnostics and tests)
    int completions = 0; // calls of LevelCompleted() so far

    // True from a death, the completion or a reset on its way until the world reloads: the player
    // goes on only through the fade and the end screens, which no pause may hold up unseen.
    bool isEnding() const { return ending; }

    void onCreate() override;
    void onStart() override;
    void update() override;

    // Starts a music switch when the playing track is not the zone's.
    void CheckMusic();
    // Fades the playing track out and the zone's track in (3 s after the request, so close zone
    // borders make one switch).
    eng::Routine SwitchMusic();

    // The hero died: music off, fade to black, then the death screen.
    void Dead();
    eng::Routine DeadScreen();
    // The hero took the power-up crystal: achievement 10 for a run without saves, then after 7 s the
    // fade and the final statistics.
    void LevelCompleted();
    eng::Routine StatsScreen();

    // The death screen's reset: back at the respawn point (or the higher saved place) with the
    // clock, fails, crystals and saves as they were, 3 s after the screen's "Start".
    void ResetAfterDeath();
    eng::Routine StartResetScene();
    // Back to the start of the world with no crystals, a zero clock and no fails, reloaded at once.
    void ResetAndBackToBeginning();
    // A zero clock and no fails, keeping crystals, companions and achievements; then Reload.
    void ResetTimer();
    // Deletes everything the player earned, the best time and sound settings too; then Reload.
    void DeleteAllProgress();
    // Fades to black, marks a run at the start position and reloads the world 1 s later.
    void Reload();
    void ButtonSound();

    // The neighbours the last room check activated.
    int lowerNeighbour() const { return minG; }
    int upperNeighbour() const { return maxG; }
    // The zone's track of a room, or null where the zone leaves the music as it is.
    static const char* zoneMusic(int room);

    static void describe(eng::TypeBuilder<LevelManager>& t);

private:
    void CheckBoundary();
    // The room whose boundary object is active (the hero's), -1 when none is.
    int heroRoom() const;
    // The scene starts with the music of the hero's room, at once: what the room check would end
    // up playing after a climb to it.
    void startMusic(int room);
    void switchOffFarRooms(int room); // the rooms beyond the hero's neighbours, at the first frame
    void fillFromMap();
    void setRoom(int room, bool on);
    // The Reload sequence after the given bundle of writes.
    eng::Routine ReloadAfter(void (*bundle)(eng::ProgressStore&));
    void fadeToBlack();
    void loadWorld();

    int minG = 0;
    int maxG = 0;
    bool firstFrame = true;             // the start music is still to be settled
    bool ending = false;                // see isEnding()
    eng::Ref<eng::Animator> ScreenAnim; // BlackScreenFade's state machine
};

} // namespace game
