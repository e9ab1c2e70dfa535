#pragma once
// The route solver's command line:
//   emberleap_routesolver --scene NAME [--from start|respawn|X,Y] [--to-room N | --to-top] [--above Y]
//                         [--crystals] [--script OUT.script] [--data-dir DIR] [--budget SECONDS] [--jobs N]
//                         [--verbose]
// parseSolverCommandLine() fills SolverOptions or gives one line for exit status 2.
#include <optional>
#include <string>

namespace routesolver {

struct SolverOptions {
    std::string scene;
    enum class From { Start, Respawn, Point } from = From::Start;
    float fromX = 0, fromY = 0; // From::Point
    int toRoom = -1;            // -1: the top room
    bool hasAbove = false;      // the goal is a rest in the goal room at y >= above
    float above = 0;
    bool crystals = false; // collect every crystal on the way, then open the way at the top
    std::string script;    // empty: no script written
    std::string dataDir;   // empty: progress in memory only
    double budget = 600;   // seconds of wall time for the searches
    int jobs = 2;          // worker processes
    bool verbose = false;  // one line per simulation on stderr
    bool help = false;
};

std::optional<SolverOptions> parseSolverCommandLine(int argc, const char* const* argv, std::string& error);
const char* solverHelp();

} // namespace routesolver
