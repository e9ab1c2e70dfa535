#include "engine/runtime/InputScript.h"

#include "engine/core/Log.h"
#include "engine/input/UiScriptHook.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <cerrno>
#include <charconv>
#include <climits>
#include <cmath>
#include <cstring>
#include <limits>
#include <sstream>

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace eng {
namespace {

// The match is exact, upper and lower case included; `k` keeps its value when no name fits.
bool parseKey(const std::string& s, Input::Key& k)
{
    static const std::pair<const char*, Input::Key> keys[] = {
        {"Left", Input::Key::Left},     {"Right", Input::Key::Right}, {"Up", Input::Key::Up},
        {"Down", Input::Key::Down},     {"Jump", Input::Key::Jump},   {"Escape", Input::Key::Escape},
        {"Submit", Input::Key::Submit}, {"Pause", Input::Key::Pause}};
    for (const auto& [name, key] : keys)
        if (s == name) {
            k = key;
            return true;
        }
    return false;
}

// A script value: JSON when it parses as JSON, otherwise the text as a string.
nlohmann::json parseLiteral(const std::string& s)
{
    // The last argument turns exceptions off, so text that is not JSON comes back as discarded: 3
    // becomes a number, true a bool, and hello stays the string "hello".
    nlohmann::json j = nlohmann::json::parse(s, nullptr, false);
    return j.is_discarded() ? nlohmann::json(s) : j;
}

// One line cut into words. A word in double quotes may hold spaces ("/Main Camera:CameraFollow.fps");
// inside quotes \" and \\ stand for themselves. `rest(i)` is the text from word i to the end, as written.
class Words {
public:
    // Appends to the lists without clearing them, so each line needs a fresh object. The line is
    // kept only on success, and rest(), pathFrom() and quoted() read from it.
    bool split(const std::string& line, std::string& error)
    {
        for (size_t i = 0; i < line.size();) {
            if (line[i] == ' ' || line[i] == '\t' || line[i] == '\r') {
                ++i;
                continue;
            }
            // Noted before the quote is skipped: rest() then returns the text with its quotes, and
            // quoted() can tell by the character at this place.
            starts_.push_back(i);
            std::string word;
            if (line[i] == '"') {
                for (++i;; ++i) {
                    if (i >= line.size()) {
                        error = "a quote is not closed";
                        return false;
                    }
                    if (line[i] == '"')
                        break;
                    // A backslash before any other character is ordinary text, so "a\nb" keeps
                    // both the backslash and the n.
                    if (line[i] == '\\' && i + 1 < line.size() && (line[i + 1] == '"' || line[i + 1] == '\\'))
                        ++i;
                    word += line[i];
                }
                ++i;
                // Text glued to the closing quote, as in "a"b, is refused instead of becoming a
                // second word.
                if (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r') {
                    error = "expected a space after the closing quote";
                    return false;
                }
            } else {
                while (i < line.size() && line[i] != ' ' && line[i] != '\t' && line[i] != '\r')
                    word += line[i++];
            }
            // An empty pair of quotes still adds an empty word, so words_ and starts_ keep the
            // same indexes.
            words_.push_back(std::move(word));
        }
        line_ = line;
        return true;
    }
    size_t size() const { return words_.size(); }
    const std::string& operator[](size_t i) const { return words_[i]; }
    std::string rest(size_t i) const
    {
        if (i >= words_.size())
            return {};
        std::string r = line_.substr(starts_[i]);
        // Drops trailing blanks and the \r of a CRLF line. A word never starts with a blank, so
        // the search always finds a character.
        size_t e = r.find_last_not_of(" \t\r");
        return r.substr(0, e + 1);
    }
    // Word i without its quotes when it was quoted, else the rest of the line from it (older scripts
    // name controls with spaces unquoted).
    std::string pathFrom(size_t i) const
    {
        if (i >= words_.size())
            return {};
        return line_[starts_[i]] == '"' ? words_[i] : rest(i);
    }
    bool quoted(size_t i) const { return i < words_.size() && line_[starts_[i]] == '"'; }

private:
    std::vector<std::string> words_;
    std::vector<size_t> starts_;
    std::string line_;
};

// Reads a regular file of at most `limit` bytes; a folder, a device or a FIFO is refused before
// anything is read (opened without blocking, so that a FIFO cannot hang the start).
bool readRegularFile(const std::string& file, long long limit, std::string& text, std::string& why)
{
    int fd = ::open(file.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        why = std::strerror(errno);
        return false;
    }
    struct stat st {};
    // Asks about the open descriptor and not the path, so the check and the reads below concern
    // the same file even if the path is replaced meanwhile.
    bool ok = ::fstat(fd, &st) == 0;
    if (!ok)
        why = std::strerror(errno);
    else if (!S_ISREG(st.st_mode))
        why = S_ISDIR(st.st_mode) ? "a folder, not a file" : "not a regular file";
    else if (st.st_size > limit)
        why = "larger than " + std::to_string(limit >> 20) + " MiB";
    ok = ok && S_ISREG(st.st_mode) && st.st_size <= limit;
    char buf[16384];
    while (ok) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        // A signal may interrupt the read before a byte has come; that is a retry and not an
        // error.
        if (n < 0 && errno == EINTR)
            continue;
        if (n <= 0) {
            if (n < 0) {
                why = std::strerror(errno);
                ok = false;
            }
            break;
        }
        // Counted again while reading, because the file can grow after fstat() has given its size.
        if ((long long)(text.size()) + n > limit) {
            why = "larger than " + std::to_string(limit >> 20) + " MiB";
            ok = false;
        } else {
            text.append(buf, size_t(n));
        }
    }
    ::close(fd);
    return ok;
}

// A finite number; scripts never mean NaN or infinity, and either would end the climb.
bool parseFinite(const std::string& s, float& out)
{
    char* end = nullptr;
    // strtof() sets errno only on an error, so an old value must be cleared first. 1e99 is then
    // refused by ERANGE, and 2x because `end` stops at the x.
    errno = 0;
    out = std::strtof(s.c_str(), &end);
    return !s.empty() && *end == '\0' && errno != ERANGE && std::isfinite(out);
}

} // namespace

// Scripts are small text files; anything near this is not a script.
constexpr long long kMaxScriptBytes = 16 << 20;

// When the file cannot be read, the actions of an earlier load stay as they were; once parse()
// starts, they are gone.
bool InputScript::loadFile(const std::string& file, std::string& error)
{
    std::string text, why;
    if (!readRegularFile(file, kMaxScriptBytes, text, why)) {
        error = file + ": cannot read the input script (" + why + ")";
        return false;
    }
    return parse(text, file, error);
}

bool InputScript::parse(const std::string& text, const std::string& name, std::string& error)
{
    actions_.clear();
    next_ = 0;
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(lines, raw)) {
        ++lineNo;
        auto fail = [&](const std::string& what) {
            error = name + ":" + std::to_string(lineNo) + ": " + what;
            return false;
        };
        // A '#' outside quotes starts a comment.
        bool inQuotes = false;
        for (size_t i = 0; i < raw.size(); ++i) {
            if (raw[i] == '\\' && inQuotes)
                ++i;
            else if (raw[i] == '"')
                inQuotes = !inQuotes;
            else if (raw[i] == '#' && !inQuotes) {
                raw.resize(i);
                break;
            }
        }
        Words w;
        std::string e;
        if (!w.split(raw, e))
            return fail(e);
        if (w.size() == 0)
            continue;
        ScriptAction a{};
        a.line = lineNo;
        const std::string& frameText = w[0];
        auto [ptr, ec] = std::from_chars(frameText.data(), frameText.data() + frameText.size(), a.frame);
        if (ec != std::errc() || ptr != frameText.data() + frameText.size() || a.frame < 1)
            return fail("expected a frame number from 1 to " + std::to_string(LLONG_MAX) + ", got \"" +
                        frameText + "\"");
        if (w.size() < 2)
            return fail("expected an action after the frame number");
        const std::string& verb = w[1];
        auto wantArgs = [&](size_t n, const std::string& usage) {
            if (w.size() - 2 == n)
                return true;
            fail(w.size() - 2 < n
                     ? usage
                     : "unexpected \"" + w.rest(2 + n) + "\" after " + verb + " (" + usage + ")");
            return false;
        };
        if (verb == "hold" || verb == "release") {
            a.kind = verb == "hold" ? ScriptAction::Kind::Hold : ScriptAction::Kind::Release;
            std::string usage = verb + " expects a key: Left Right Up Down Jump Escape Submit Pause";
            if (!wantArgs(1, usage))
                return false;
            if (!parseKey(w[2], a.key))
                return fail(usage);
        } else if (verb == "press" || verb == "unpress") {
            a.kind = verb == "press" ? ScriptAction::Kind::Press : ScriptAction::Kind::Unpress;
            a.path = w.pathFrom(2);
            if (a.path.empty())
                return fail(verb + " expects the object path of a UI control");
            if (w.quoted(2) && !wantArgs(1, verb + " expects the object path of a UI control"))
                return false;
        } else if (verb == "pause" || verb == "resume" || verb == "quit") {
            a.kind = verb == "pause"    ? ScriptAction::Kind::Pause
                     : verb == "resume" ? ScriptAction::Kind::Resume
                                        : ScriptAction::Kind::Quit;
            if (!wantArgs(0, verb + " takes nothing after it"))
                return false;
        } else if (verb == "set") {
            a.kind = ScriptAction::Kind::Set;
            if (w.size() < 3)
                return fail("set expects PATH:Component.field VALUE or PATH.position X Y");
            a.path = w[2];
            if (!parseValuePath(a.path, a.value, e))
                return fail(e);
            std::string rest = w.rest(3);
            if (rest.empty())
                return fail("set expects a value");
            if (a.value.kind == ValuePath::Kind::ObjectProperty && a.value.member != "active") {
                nlohmann::json arr = nlohmann::json::array();
                for (size_t i = 3; i < w.size(); ++i) {
                    float f = 0;
                    if (!parseFinite(w[i], f))
                        return fail("expected finite numbers, got \"" + w[i] + "\"");
                    arr.push_back(f);
                }
                bool rotation = a.value.member == "rotation";
                if (rotation ? arr.size() != 1 : arr.size() != 2 && arr.size() != 3)
                    return fail(a.path + (rotation ? " expects one angle" : " expects X Y or X Y Z"));
                a.setTo = rotation ? arr[0] : arr;
            } else {
                a.setTo = parseLiteral(rest);
                if (a.setTo.is_number_float() && !std::isfinite(a.setTo.get<double>()))
                    return fail("expected a finite number, got \"" + rest + "\"");
            }
        } else if (verb == "call") {
            a.kind = ScriptAction::Kind::Call;
            if (w.size() < 3 || !parseValuePath(w[2], a.value, e) ||
                a.value.kind != ValuePath::Kind::ComponentField)
                return fail("call expects PATH:Component.method [ARG]");
            a.path = w[2];
            std::string rest = w.rest(3);
            if (!rest.empty())
                a.arg = rest;
        } else if (verb == "pref.int" || verb == "pref.float") {
            a.kind = verb == "pref.int" ? ScriptAction::Kind::PrefInt : ScriptAction::Kind::PrefFloat;
            if (!wantArgs(2, verb + " expects KEY VALUE"))
                return false;
            const std::string& num = w[3];
            if (a.kind == ScriptAction::Kind::PrefInt) {
                int v = 0;
                auto [end, err] = std::from_chars(num.data(), num.data() + num.size(), v);
                if (err != std::errc() || end != num.data() + num.size())
                    return fail("pref.int expects a whole number from " + std::to_string(INT_MIN) + " to " +
                                std::to_string(INT_MAX) + ", got \"" + num + "\"");
                a.setTo = v;
            } else {
                float v = 0;
                if (!parseFinite(num, v))
                    return fail("pref.float expects a finite number, got \"" + num + "\"");
                a.setTo = v;
            }
            a.value.kind =
                a.kind == ScriptAction::Kind::PrefInt ? ValuePath::Kind::PrefInt : ValuePath::Kind::PrefFloat;
            a.value.member = w[2];
        } else if (verb == "seed") {
            // Starts the scene's random generator afresh, so what follows no longer depends on the
            // draws made before (a scripted fight stays the same however the way to it changes).
            a.kind = ScriptAction::Kind::Seed;
            if (!wantArgs(1, "seed expects a whole number"))
                return false;
            const std::string& num = w[2];
            auto [end, err] = std::from_chars(num.data(), num.data() + num.size(), a.seed);
            if (err != std::errc() || end != num.data() + num.size())
                return fail("seed expects a whole number from 0 to " +
                            std::to_string(std::numeric_limits<uint64_t>::max()) + ", got \"" + num + "\"");
        } else {
            return fail("unknown action \"" + verb + "\"");
        }
        actions_.push_back(std::move(a));
    }
    std::stable_sort(actions_.begin(), actions_.end(),
                     [](const ScriptAction& x, const ScriptAction& y) { return x.frame < y.frame; });
    return true;
}

void InputScript::apply(Engine& engine, long long frame)
{
    while (next_ < actions_.size() && actions_[next_].frame <= frame) {
        const ScriptAction& a = actions_[next_++];
        std::string error;
        bool ok = true;
        switch (a.kind) {
        case ScriptAction::Kind::Hold:
            engine.input().setKey(a.key, true, 1);
            break;
        case ScriptAction::Kind::Release:
            engine.input().setKey(a.key, false, 1);
            break;
        case ScriptAction::Kind::Press:
        case ScriptAction::Kind::Unpress:
            if (auto* hook = engine.scene().service<UiScriptHook>())
                ok = hook->pressControl(a.path, a.kind == ScriptAction::Kind::Press, error);
            else {
                ok = false;
                error = "no UI in this build to press \"" + a.path + "\"";
            }
            break;
        case ScriptAction::Kind::Pause:
            engine.appPause(true);
            break;
        case ScriptAction::Kind::Resume:
            engine.appPause(false);
            break;
        case ScriptAction::Kind::Set:
        case ScriptAction::Kind::PrefInt:
        case ScriptAction::Kind::PrefFloat:
            ok = writeValue(engine.scene(), a.value, a.setTo, error);
            break;
        case ScriptAction::Kind::Call:
            ok = callMethod(engine.scene(), a.value, a.arg ? &*a.arg : nullptr, error);
            break;
        case ScriptAction::Kind::Seed:
            engine.scene().random().seed(a.seed);
            break;
        case ScriptAction::Kind::Quit:
            quit_ = true;
            break;
        }
        if (!ok)
            Log::warning("input script line " + std::to_string(a.line) + ": " + error);
    }
}

} // namespace eng
