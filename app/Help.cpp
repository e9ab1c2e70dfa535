#include "app/Help.h"

#ifndef EMBERLEAP_VERSION
// Applies when the build passes no version. A value passed in must be a string literal, quotes
// included, because versionLine() joins it to another literal.
#define EMBERLEAP_VERSION "unknown"
#endif

namespace app {

const char* versionLine()
{
    // The two literals are joined at compile time, so without a version from the build the line
    // reads "emberleap unknown". It has no newline at its end; main adds one when printing.
    return "emberleap " EMBERLEAP_VERSION;
}

// Kept in the shape app/manpage.py reads: a summary line, "usage:", options indented by two spaces
// with their text from the same column, continuation lines deeper, and an "exit status:" line.
const char* helpText()
{
    // In a raw string the line breaks, spaces and quotes are printed as typed, so the indentation
    // is part of the output. The text starts right after the opening bracket to avoid an empty
    // first line, and ends with its own newline, since main adds none. Options, defaults and exit
    // codes are written out by hand: a change to the exit constants in main.cpp has to be repeated
    // here.
    return R"(emberleap: a platformer with a charged jump

usage: emberleap [options]

  --scene INDEX|NAME|FILE  scene to start: a build index (0 menu, 1 world), a name under
                           assets/scenes/ (e.g. testroom) or a scene file (default 0)
  --data-dir DIR           keep progress and settings in DIR (default: progress in the user's data
                           folder, ~/.local/share/Emberleap, settings in ~/.config/Emberleap)
  --lang CODE              texts in this language (ru, en, ...) instead of the device's
  --window WxH             window size in pixels (default: the saved size, else 1280x720)
  --fullscreen             start in full screen (F11 or Alt+Enter toggles)
  --headless               no window, no sound device
  --frames N               stop after N frames
  --dt SECONDS             fixed frame time (deterministic runs)
  --seed N                 seed of the random generator (default 1)
  --ads ready|never|fail   behaviour of the simulated advert service (default ready)
  --input SCRIPT           scripted input: one action a line, "FRAME ACTION ARGS", # comments:
                             hold KEY | release KEY     (Left Right Up Down Jump Escape Submit Pause)
                             press PATH | unpress PATH  (a UI control by object path)
                             pause | resume             (the app to the background and back)
                             set PATH:Component.field VALUE | set PATH.position X Y
                             call PATH:Component.method [ARG]
                             pref.int KEY VALUE | pref.float KEY VALUE | quit
                           a path with spaces goes in double quotes: "/Main Camera:CameraFollow.fps"
  --watch LIST             comma-separated values to trace: /Player.position,
                           /Player:Movement.canMove, time.scale, pref.int.Fail, scene.name,
                           scene.index, "/Main Camera.position" (quoted: may hold commas)
  --trace FILE             write one JSON object per frame with frame, time and the watched values
                           (without --trace the lines go to standard output)
  --screenshot FILE        save a PNG of the frame given by --at
  --at FRAME               the frame of --screenshot
  --audio-out FILE.wav     render the game's mix into a WAV file
  --mute                   run silent
  --bench                  print per-frame CPU time of each frame phase at exit
  --debug-panel            show the developers' panel (moves the hero by steps; always on in
                           debug builds)
  --record FILE            write the run's input to FILE (FILE.part until the run ends), to be
                           played back with --replay
  --replay FILE            play a recorded run back (its scene, seed, screen, language, adverts and
                           progress; the player's own progress is never touched)
  --speed X                speed of the replay, 0.25 to 8 (default 1)
  --help                   this text
  --version                the version of the game

files: progress.json (the run and its rewards) in the data folder and settings.json (volumes, window,
keys, options) in the configuration folder; a damaged file is set aside and reported, the other is
never touched. Settings an earlier version kept in the data folder move once.

keys: the defaults (Settings changes the keys of walking, jumping and pausing)
  Left, Right, A, D        walk
  Space                    hold to charge a jump, release to jump (with a direction held: a
                           directional jump)
  P                        pause (a gamepad's Start)
  Escape                   back; in the world and the main menu, ask to quit (a gamepad's B/Back)
  Enter                    choose the focused button (Space too); turn the tutorial's pages
  Up, Down                 move between buttons (a gamepad's stick or d-pad)
  F11, Alt+Enter           full screen on or off

environment: what the game reads besides its command line
  EMBERLEAP_ASSETS         the folder of the baked assets (default: assets next to the game, else
                           the installed ../share/emberleap/assets)
  XDG_DATA_HOME            the user's data folder, ~/.local/share when unset (progress goes to its
                           Emberleap folder)
  XDG_CONFIG_HOME          the user's configuration folder, ~/.config when unset (settings go to
                           its Emberleap folder)
  LC_ALL, LC_MESSAGES, LANGUAGE, LANG
                           the first one set gives the texts' language (ru, en) unless --lang does
  SDL_AUDIODRIVER, ALSOFT_DRIVERS
                           the sound output (dummy and null: none, for headless runs)

exit status: 0 done, 2 bad command line, 3 bad asset, 4 progress could not be saved (headless runs)
)";
}

} // namespace app
