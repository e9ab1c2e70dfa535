#pragma once
// The desktop app: the command line, the engine, a window (or none) and the frame loop, for a game
// given by its name and its component types. The shipped game (main.cpp) and the test build with the
// fixture components run through it alike.
#include "engine/runtime/Engine.h"

namespace app {

struct GameSetup {
    // Names the player's progress folder (SDL's preference folder <appName>/<appName>).
    const char* appName = "";
    eng::Engine::TypeRegistration types;
};

// Runs the game to its end; the process's exit status (0 done, 2 bad command line, 3 bad asset).
int runGame(int argc, char** argv, const GameSetup& game);

} // namespace app
