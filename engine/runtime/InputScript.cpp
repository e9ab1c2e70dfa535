#include "engine/runtime/InputScript.h"

#include "engine/core/Log.h"
#include "engine/input/UiScriptHook.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <fstream>
#include <sstream>

namespace eng {
namespace {

bool parseKey(const std::string& s, Input::Key& k)
{
    static const std::pair<const char*, Input::Key> keys[] = {
        {"Left", Input::Key::Left},    {"Right", Input::Key::Right}, {"Up", Input::Key::Up},
        {"Down", Input::Key::Down},    {"Jump", Input::Key::Jump},   {"Escape", Input::Key::Escape},
        {"Submit", Input::Key::Submit}};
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
    nlohmann::json j = nlohmann::json::parse(s, nullptr, false);
    return j.is_discarded() ? nlohmann::json(s) : j;
}

std::string restOf(std::istringstream& in)
{
    std::string rest;
    std::getline(in, rest);
    size_t b = rest.find_first_not_of(" \t");
    size_t e = rest.find_last_not_of(" \t\r");
    return b == std::string::npos ? std::string() : rest.substr(b, e - b + 1);
}

} // namespace

bool InputScript::loadFile(const std::string& file, std::string& error)
{
    std::ifstream in(file, std::ios::binary);
    if (!in) {
        error = file + ": cannot open the input script";
        return false;
    }
    std::ostringstream ss;
    ss << in.rdbuf();
    return parse(ss.str(), file, error);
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
        if (size_t hash = raw.find('#'); hash != std::string::npos)
            raw.resize(hash);
        std::istringstream in(raw);
        std::string frameText, verb;
        if (!(in >> frameText))
            continue;
        auto fail = [&](const std::string& what) {
            error = name + ":" + std::to_string(lineNo) + ": " + what;
            return false;
        };
        ScriptAction a{};
        a.line = lineNo;
        char* end = nullptr;
        a.frame = std::strtoll(frameText.c_str(), &end, 10);
        if (*end != '\0' || a.frame < 1)
            return fail("expected a frame number from 1, got \"" + frameText + "\"");
        if (!(in >> verb))
            return fail("expected an action after the frame number");
        std::string arg1;
        if (verb == "hold" || verb == "release") {
            a.kind = verb == "hold" ? ScriptAction::Kind::Hold : ScriptAction::Kind::Release;
            if (!(in >> arg1) || !parseKey(arg1, a.key))
                return fail(verb + " expects a key: Left Right Up Down Jump Escape Submit");
        } else if (verb == "press" || verb == "unpress") {
            a.kind = verb == "press" ? ScriptAction::Kind::Press : ScriptAction::Kind::Unpress;
            a.path = restOf(in);
            if (a.path.empty())
                return fail(verb + " expects the object path of a UI control");
        } else if (verb == "pause" || verb == "resume" || verb == "quit") {
            a.kind = verb == "pause" ? ScriptAction::Kind::Pause
                     : verb == "resume" ? ScriptAction::Kind::Resume
                                        : ScriptAction::Kind::Quit;
        } else if (verb == "set") {
            a.kind = ScriptAction::Kind::Set;
            if (!(in >> a.path))
                return fail("set expects PATH:Component.field VALUE or PATH.position X Y");
            std::string e;
            if (!parseValuePath(a.path, a.value, e))
                return fail(e);
            std::string rest = restOf(in);
            if (rest.empty())
                return fail("set expects a value");
            if (a.value.kind == ValuePath::Kind::ObjectProperty && a.value.member != "active") {
                std::istringstream nums(rest);
                nlohmann::json arr = nlohmann::json::array();
                std::string n;
                while (nums >> n) {
                    char* ne = nullptr;
                    float f = std::strtof(n.c_str(), &ne);
                    if (*ne != '\0')
                        return fail("expected numbers, got \"" + n + "\"");
                    arr.push_back(f);
                }
                a.setTo = a.value.member == "rotation" && arr.size() == 1 ? arr[0] : arr;
            } else {
                a.setTo = parseLiteral(rest);
            }
        } else if (verb == "call") {
            a.kind = ScriptAction::Kind::Call;
            if (!(in >> a.path))
                return fail("call expects PATH:Component.method [ARG]");
            std::string e;
            if (!parseValuePath(a.path, a.value, e) || a.value.kind != ValuePath::Kind::ComponentField)
                return fail("call expects PATH:Component.method [ARG]");
            std::string rest = restOf(in);
            if (!rest.empty())
                a.arg = rest;
        } else if (verb == "pref.int" || verb == "pref.float") {
            a.kind = verb == "pref.int" ? ScriptAction::Kind::PrefInt : ScriptAction::Kind::PrefFloat;
            std::string key, num;
            if (!(in >> key >> num))
                return fail(verb + " expects KEY VALUE");
            char* ne = nullptr;
            if (a.kind == ScriptAction::Kind::PrefInt) {
                long v = std::strtol(num.c_str(), &ne, 10);
                a.setTo = int(v);
            } else {
                a.setTo = std::strtof(num.c_str(), &ne);
            }
            if (*ne != '\0')
                return fail(verb + " expects a number, got \"" + num + "\"");
            a.value.kind = a.kind == ScriptAction::Kind::PrefInt ? ValuePath::Kind::PrefInt : ValuePath::Kind::PrefFloat;
            a.value.member = key;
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
        case ScriptAction::Kind::Hold: engine.input().setKey(a.key, true, 1); break;
        case ScriptAction::Kind::Release: engine.input().setKey(a.key, false, 1); break;
        case ScriptAction::Kind::Press:
        case ScriptAction::Kind::Unpress:
            if (auto* hook = engine.scene().service<UiScriptHook>())
                ok = hook->pressControl(a.path, a.kind == ScriptAction::Kind::Press, error);
            else {
                ok = false;
                error = "no UI in this build to press \"" + a.path + "\"";
            }
            break;
        case ScriptAction::Kind::Pause: engine.appPause(true); break;
        case ScriptAction::Kind::Resume: engine.appPause(false); break;
        case ScriptAction::Kind::Set:
        case ScriptAction::Kind::PrefInt:
        case ScriptAction::Kind::PrefFloat: ok = writeValue(engine.scene(), a.value, a.setTo, error); break;
        case ScriptAction::Kind::Call:
            ok = callMethod(engine.scene(), a.value, a.arg ? &*a.arg : nullptr, error);
            break;
        case ScriptAction::Kind::Quit: quit_ = true; break;
        }
        if (!ok)
            Log::warning("input script line " + std::to_string(a.line) + ": " + error);
    }
}

} // namespace eng
