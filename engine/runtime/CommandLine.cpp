#include "engine/runtime/CommandLine.h"

#include "engine/platform/Language.h"
#include "engine/runtime/ArgReader.h"

#include <charconv>
#include <cstdio>
#include <cstring>
#include <string_view>

namespace eng {
namespace {

// Succeeds only when the whole text is one number that fits T: from_chars stops at the first
// character it cannot use, so "12x" leaves `ptr` short of `end`. Empty text, leading spaces, a
// plus sign and overflow fail too.
template <class T> bool parseNumber(std::string_view s, T& out)
{
    const char* end = s.data() + s.size();
    auto [ptr, ec] = std::from_chars(s.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Empty text needs its own test, because strtof then stops at the terminator just as it does after
// a good number. strtof also accepts "nan" and "inf", so callers must check the range.
bool parseFloat(const std::string& s, float& out)
{
    char* end = nullptr;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && *end == '\0';
}

} // namespace

std::optional<Options> parseCommandLine(int argc, const char* const* argv, std::string& error)
{
    Options o;
    ArgReader args(argc, argv);
    while (args.next()) {
        const std::string& a = args.current();
        auto value = [&](std::string& out) { return args.value(out, error); };
        // Options naming a file, a scene or a list: an empty value is a mistake (a variable that was
        // never set), never a silent default.
        auto nonEmpty = [&](std::string& out, const char* what) {
            if (!args.value(out, error))
                return false;
            if (out.empty())
                error = a + " expects " + what + ", got an empty value";
            return !out.empty();
        };
        std::string v;
        if (a == "--help" || a == "-h") {
            o.help = true;
        } else if (a == "--version") {
            o.version = true;
        } else if (a == "--scene") {
            if (!nonEmpty(o.scene, "a build index, a scene name or a scene file"))
                return std::nullopt;
            int index = 0;
            if (o.scene.find_first_not_of("0123456789") == std::string::npos &&
                !parseNumber(o.scene, index)) {
                error = "--scene expects a build index, a scene name or a scene file, got \"" + o.scene +
                        "\" (no such index)";
                return std::nullopt;
            }
        } else if (a == "--data-dir") {
            if (!value(o.dataDir))
                return std::nullopt;
            // An empty value would fall back to the player's own folder: a test run would write over
            // real progress.
            if (o.dataDir.empty()) {
                error = "--data-dir expects a folder, got an empty value";
                return std::nullopt;
            }
        } else if (a == "--lang") {
            if (!value(o.lang))
                return std::nullopt;
            if (twoLetterLanguageCode(o.lang).empty()) {
                error = "--lang expects a two-letter language code such as ru or en, got \"" + o.lang + "\"";
                return std::nullopt;
            }
        } else if (a == "--window") {
            if (!value(v))
                return std::nullopt;
            o.windowGiven = true;
            size_t x = v.find('x');
            if (x == std::string::npos || !parseNumber(std::string_view(v).substr(0, x), o.windowWidth) ||
                !parseNumber(std::string_view(v).substr(x + 1), o.windowHeight) || o.windowWidth < 64 ||
                o.windowHeight < 64 || o.windowWidth > 16384 || o.windowHeight > 16384) {
                error = "--window expects WIDTHxHEIGHT in pixels (at least 64x64), got \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--fullscreen") {
            o.fullscreen = true;
        } else if (a == "--headless") {
            o.headless = true;
        } else if (a == "--frames") {
            if (!value(v))
                return std::nullopt;
            if (!parseNumber(v, o.frames) || o.frames < 0) {
                error = "--frames expects a whole number of frames, got \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--dt") {
            if (!value(v))
                return std::nullopt;
            if (!parseFloat(v, o.dt) || !(o.dt > 0) || o.dt > 1) {
                error = "--dt expects seconds between 0 and 1, got \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--seed") {
            if (!value(v))
                return std::nullopt;
            if (!parseNumber(v, o.seed)) {
                error = "--seed expects a whole number, got \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--ads") {
            if (!value(o.ads))
                return std::nullopt;
            if (o.ads != "ready" && o.ads != "never" && o.ads != "fail") {
                error = "--ads expects ready, never or fail, got \"" + o.ads + "\"";
                return std::nullopt;
            }
        } else if (a == "--input") {
            if (!nonEmpty(o.inputScript, "an input script file"))
                return std::nullopt;
        } else if (a == "--watch") {
            if (!nonEmpty(o.watch, "a list of values"))
                return std::nullopt;
        } else if (a == "--trace") {
            if (!nonEmpty(o.trace, "a file"))
                return std::nullopt;
        } else if (a == "--screenshot") {
            if (!nonEmpty(o.screenshot, "a file"))
                return std::nullopt;
        } else if (a == "--at") {
            if (!value(v))
                return std::nullopt;
            if (!parseNumber(v, o.screenshotAt) || o.screenshotAt < 1) {
                error = "--at expects a frame number from 1, got \"" + v + "\"";
                return std::nullopt;
            }
        } else if (a == "--audio-out") {
            if (!nonEmpty(o.audioOut, "a file"))
                return std::nullopt;
        } else if (a == "--mute") {
            o.mute = true;
        } else if (a == "--bench") {
            o.bench = true;
        } else if (a == "--debug-panel") {
            o.debugPanel = true;
        } else if (a == "--record" || a == "--replay") {
            if (!nonEmpty(a == "--record" ? o.record : o.replay, "a recording file"))
                return std::nullopt;
        } else if (a == "--speed") {
            if (!value(v))
                return std::nullopt;
            if (!parseFloat(v, o.speed) || !(o.speed >= 0.25f && o.speed <= 8.0f)) {
                error = "--speed expects a number from 0.25 to 8, got \"" + v + "\"";
                return std::nullopt;
            }
        } else {
            args.unknown(error);
            return std::nullopt;
        }
    }
    if (!o.screenshot.empty() && o.screenshotAt < 0) {
        error = "--screenshot needs --at FRAME";
        return std::nullopt;
    }
    if (o.screenshot.empty() && o.screenshotAt >= 0) {
        error = "--at is only used with --screenshot FILE";
        return std::nullopt;
    }
    if (!o.trace.empty() && o.watch.empty()) {
        error = "--trace needs --watch LIST";
        return std::nullopt;
    }
    if (!o.replay.empty() && (!o.record.empty() || !o.inputScript.empty() || !o.scene.empty())) {
        error = "--replay plays the recorded run as it was: it takes no --record, --input or --scene";
        return std::nullopt;
    }
    if (o.replay.empty() && o.speed != 1) {
        error = "--speed is only used with --replay FILE";
        return std::nullopt;
    }
    if (o.headless && o.windowWidth > 0)
        o.fullscreen = false;
    return o;
}

} // namespace eng
