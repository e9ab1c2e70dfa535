/*
 * Turns argv into a SolverOptions in one pass, then checks the rules that span several options.
 * Each branch either stores a flag or takes the next argument through a shared lambda, and numbers
 * go through two strict converters that refuse trailing text and values out of range. The first
 * problem ends parsing with an empty optional, so a caller gets complete options or none. When an
 * option is repeated, the last value stands.
 */
#include "SolverOptions.h"

#include "engine/runtime/ArgReader.h"

#include <cerrno>
#include <cmath>
#include <cstdlib>

namespace routesolver {
namespace {

// Accepts s only when the whole string is one finite number. out is written before the checks, so
// a failed call may still have changed it; callers have to drop the value on false.
bool toFloat(const std::string& s, float& out)
{
    // strtof reads nothing from "" and leaves end at the terminator, which would pass the test
    // below as 0.
    if (s.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    out = std::strtof(s.c_str(), &end);
    // Each test catches a different input: "12abc" leaves end at 'a', "1e50" overflows float and
    // sets errno, while "inf" and "nan" parse without an error and fall to isfinite.
    return *end == '\0' && errno == 0 && std::isfinite(out);
}

// Takes a decimal integer within lo to hi, both included. Unlike toFloat it leaves out alone on
// failure.
bool toInt(const std::string& s, long lo, long hi, int& out)
{
    if (s.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    long v = std::strtol(s.c_str(), &end, 10);
    // The range is tested while the value is still a long, so the cast to int below cannot cut off
    // digits.
    if (*end != '\0' || errno != 0 || v < lo || v > hi)
        return false;
    out = int(v);
    return true;
}

} // namespace

// The defaults quoted in the text (600 seconds, 2 jobs) are typed by hand, so a changed
// initializer in SolverOptions needs the same change here.
const char* solverHelp()
{
    return "usage: emberleap_routesolver --scene NAME [--from start|respawn|X,Y] [--to-room N | --to-top]\n"
           "                             [--above Y] [--crystals] [--script OUT.script] [--data-dir DIR] "
           "[--budget "
           "SECONDS] [--jobs "
           "N]\n"
           "                             [--verbose]\n"
           "Searches a way up through the rooms with the game's own hero and physics, prints it room by\n"
           "room and writes it as an input script for `emberleap --headless --dt 0.02 --ads never`.\n"
           "  --from      where the run starts: the scene's start (default), the respawn point, or X,Y\n"
           "  --to-room   the room to reach; --to-top (default): the last room\n"
           "  --above     reach that room standing at this height or higher (its top ledge)\n"
           "  --crystals  take every crystal on the way (the lowest first) and open the top's way\n"
           "              before heading for the goal\n"
           "  --script    write the route as an input script\n"
           "  --data-dir  progress folder the run starts from (read, never written); default: empty\n"
           "  --budget    wall-clock seconds for the search (default 600)\n"
           "  --jobs      worker processes (default 2)\n"
           "  --verbose   one line per simulated action on stderr\n"
           "Exit status: 0 route found, 1 no route (prints the highest room reached), 2 bad command line,\n"
           "3 bad scene or asset.\n";
}

std::optional<SolverOptions> parseSolverCommandLine(int argc, const char* const* argv, std::string& error)
{
    SolverOptions o;
    // --to-top stores nothing in the options, since a toRoom of -1 already means the top; both
    // flags exist to detect the conflict after the loop, whichever option came first.
    bool toTop = false, toRoom = false;
    eng::ArgReader args(argc, argv);
    while (args.next()) {
        const std::string& arg = args.current();
        auto value = [&](std::string& v) { return args.value(v, error); };
        std::string v;
        if (arg == "--help" || arg == "-h") {
            // Parsing goes on after --help, so a bad option behind it is still an error.
            o.help = true;
        } else if (arg == "--verbose") {
            o.verbose = true;
        } else if (arg == "--crystals") {
            o.crystals = true;
        } else if (arg == "--to-top") {
            toTop = true;
        } else if (arg == "--scene") {
            if (!value(o.scene))
                return std::nullopt;
        } else if (arg == "--script") {
            if (!value(o.script))
                return std::nullopt;
        } else if (arg == "--data-dir") {
            if (!value(o.dataDir))
                return std::nullopt;
        } else if (arg == "--from") {
            if (!value(v))
                return std::nullopt;
            if (v == "start") {
                o.from = SolverOptions::From::Start;
            } else if (v == "respawn") {
                o.from = SolverOptions::From::Respawn;
            } else {
                // Splits at the first comma: "3.5,12" gives 3.5 and 12. In "1,2,3" the second part
                // is "2,3", which toFloat refuses, and ",5" fails on its empty first part.
                const size_t comma = v.find(',');
                if (comma == std::string::npos || !toFloat(v.substr(0, comma), o.fromX) ||
                    !toFloat(v.substr(comma + 1), o.fromY)) {
                    error = "--from expects start, respawn or X,Y, got \"" + v + "\"";
                    return std::nullopt;
                }
                o.from = SolverOptions::From::Point;
            }
        } else if (arg == "--to-room") {
            if (!value(v))
                return std::nullopt;
            // The lower bound keeps -1 out of reach of the command line, so it can stand for "top
            // room". The upper bound is only coarse; main() compares the number with the scene's
            // room count once that is loaded.
            if (!toInt(v, 0, 100000, o.toRoom)) {
                error = "--to-room expects a room number from 0, got \"" + v + "\"";
                return std::nullopt;
            }
            toRoom = true;
        } else if (arg == "--above") {
            if (!value(v))
                return std::nullopt;
            if (!toFloat(v, o.above)) {
                error = "--above expects a height, got \"" + v + "\"";
                return std::nullopt;
            }
            // Zero and negative heights are valid, so a separate flag records that a height was
            // given.
            o.hasAbove = true;
        } else if (arg == "--budget") {
            float b = 0;
            if (!value(v))
                return std::nullopt;
            if (!toFloat(v, b) || b <= 0) {
                error = "--budget expects seconds above 0, got \"" + v + "\"";
                return std::nullopt;
            }
            o.budget = b;
        } else if (arg == "--jobs") {
            if (!value(v))
                return std::nullopt;
            // At least one worker is needed because WorkerPool::run() picks a worker with i % n.
            if (!toInt(v, 1, 256, o.jobs)) {
                error = "--jobs expects a number from 1 to 256, got \"" + v + "\"";
                return std::nullopt;
            }
        } else {
            args.unknown(error);
            return std::nullopt;
        }
    }
    // Returns ahead of the checks below, so --help works without --scene.
    if (o.help)
        return o;
    if (toTop && toRoom) {
        error = "--to-room and --to-top exclude each other";
        return std::nullopt;
    }
    if (o.scene.empty()) {
        error = "--scene is required (a name under assets/scenes or a file)";
        return std::nullopt;
    }
    return o;
}

} // namespace routesolver
