#pragma once
// The desktop command line. parse() fills Options or gives one line for exit status 2. The app gives
// the help text that describes it.
#include <cstdint>
#include <optional>
#include <string>

namespace eng {

struct Options {
    std::string scene;   // build index, name under scenes/ or a file; empty: index 0
    std::string dataDir; // progress folder; empty: the platform's
    std::string lang;    // empty: the device language
    int windowWidth = 1280, windowHeight = 720;
    bool windowGiven = false; // --window was on the command line (else a saved size may stand)
    bool fullscreen = false;
    bool headless = false;
    long long frames = -1; // stop after this many frames; -1: run until quit
    float dt = -1;         // fixed frame time; -1: real time
    uint64_t seed = 1;
    std::string ads = "ready";
    std::string inputScript;
    std::string watch; // comma-separated values
    std::string trace; // JSON lines file
    std::string screenshot;
    long long screenshotAt = -1;
    std::string audioOut;
    bool mute = false;
    bool bench = false;
    bool debugPanel = false;
    std::string record; // write the run's input to this file
    std::string replay; // play a recorded run back
    float speed = 1;    // of a replay, 0.25 to 8
    bool help = false;
    bool version = false;
};

// Parses argv; on a bad command line returns nothing and sets `error` to one line.
std::optional<Options> parseCommandLine(int argc, const char* const* argv, std::string& error);

} // namespace eng
