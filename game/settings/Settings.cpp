#include "game/settings/Settings.h"

#include "engine/core/Component.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/SettingsStore.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

namespace game {
namespace {

using Key = eng::Input::Key;

// Key bindings hold SDL key codes; their defaults are the engine's.
double keyDefault(Key k, int slot)
{
    return double(eng::Input::defaultKeyBinding(k, slot));
}

const std::array<Settings::Entry, 22> kTable = {{
    {"Volume.Master", Settings::Kind::Level, 1},
    {"Volume.Effects", Settings::Kind::Level, 1},
    {"Volume.Music", Settings::Kind::Level, 1},
    {"Window.Width", Settings::Kind::Whole, 1280},
    {"Window.Height", Settings::Kind::Whole, 720},
    {"Fullscreen", Settings::Kind::Toggle, 0},
    {"ScreenEffect", Settings::Kind::Toggle, 1},
    {"GhostRun", Settings::Kind::Toggle, 1},
    {"ChargePips", Settings::Kind::Toggle, 0},
    {"Key.Left", Settings::Kind::Whole, keyDefault(Key::Left, 0)},
    {"Key.Left.2", Settings::Kind::Whole, keyDefault(Key::Left, 1)},
    {"Key.Right", Settings::Kind::Whole, keyDefault(Key::Right, 0)},
    {"Key.Right.2", Settings::Kind::Whole, keyDefault(Key::Right, 1)},
    {"Key.Up", Settings::Kind::Whole, keyDefault(Key::Up, 0)},
    {"Key.Up.2", Settings::Kind::Whole, keyDefault(Key::Up, 1)},
    {"Key.Down", Settings::Kind::Whole, keyDefault(Key::Down, 0)},
    {"Key.Down.2", Settings::Kind::Whole, keyDefault(Key::Down, 1)},
    {"Key.Jump", Settings::Kind::Whole, keyDefault(Key::Jump, 0)},
    {"Key.Jump.2", Settings::Kind::Whole, keyDefault(Key::Jump, 1)},
    {"Key.Pause", Settings::Kind::Whole, keyDefault(Key::Pause, 0)},
    {"Key.Pause.2", Settings::Kind::Whole, keyDefault(Key::Pause, 1)},
    // The hat the player chose: 1 to 10, 0 none; -1 (never chosen) leaves the scene's own hat.
    {"Hat", Settings::Kind::Whole, -1},
}};

void warnUnknown(std::string_view name)
{
    eng::Log::warning("unknown setting \"" + std::string(name) + "\" (see game/settings/Settings.cpp)");
}

} // namespace

std::span<const Settings::Entry> Settings::table()
{
    return kTable;
}

// Compares the whole name, case included. The result points into the static table, and null means
// an unknown name.
const Settings::Entry* Settings::find(std::string_view name)
{
    for (const Entry& e : kTable)
        if (name == e.name)
            return &e;
    return nullptr;
}

// The key's number picks the row, so the rows must follow the order of Input::Key; the null pairs
// hold the places of keys without a setting. Number 4 with slot 1 gives "Key.Jump.2", while 5 and
// 6 give null, as does anything out of range.
const char* Settings::keyName(int logicalKey, int slot)
{
    static constexpr const char* names[][2] = {
        {"Key.Left", "Key.Left.2"}, {"Key.Right", "Key.Right.2"}, {"Key.Up", "Key.Up.2"},
        {"Key.Down", "Key.Down.2"}, {"Key.Jump", "Key.Jump.2"},   {nullptr, nullptr},
        {nullptr, nullptr},         {"Key.Pause", "Key.Pause.2"},
    };
    if (logicalKey < 0 || logicalKey >= int(std::size(names)) || slot < 0 || slot > 1)
        return nullptr;
    return names[logicalKey][slot];
}

eng::SettingsStore* Settings::store(const eng::Scene& scene)
{
    return scene.service<eng::SettingsStore>();
}

float Settings::number(const eng::SettingsStore* s, std::string_view name)
{
    const Entry* e = find(name);
    if (!e) {
        warnUnknown(name);
        return 0;
    }
    // Without a store or a stored value the table's default answers, so a caller may pass a null
    // store.
    if (!s || !s->hasKey(name))
        return float(e->fallback);
    switch (e->kind) {
    case Kind::Toggle:
        return s->getInt(name) != 0 ? 1.0f : 0.0f;
    case Kind::Whole:
        return float(s->getInt(name));
    case Kind::Level: {
        // A hand-edited file may hold anything: a level outside 0..1 is taken to its nearest end.
        const float v = s->getFloat(name);
        // NaN and infinity take the default instead, while 1.7 becomes 1.
        return std::isfinite(v) ? std::clamp(v, 0.0f, 1.0f) : float(e->fallback);
    }
    }
    return float(e->fallback);
}

// Reads a whole number without passing through float, which is exact only up to 16777216. SDL
// codes go beyond that: the left and right arrows, 1073741904 and 1073741903, would both become
// 1073741952. Other kinds are read through number and rounded.
int Settings::whole(const eng::SettingsStore* s, std::string_view name)
{
    const Entry* e = find(name);
    if (!e || e->kind != Kind::Whole)
        return int(std::lround(number(s, name)));
    return s && s->hasKey(name) ? s->getInt(name) : int(e->fallback);
}

// The writing side of whole: an integer setting is stored as it is, and any other kind or an
// unknown name goes to set, which converts it or logs it.
void Settings::setWhole(eng::SettingsStore& s, std::string_view name, int value)
{
    const Entry* e = find(name);
    if (!e || e->kind != Kind::Whole) {
        set(s, name, float(value));
        return;
    }
    s.setInt(name, value);
}

float Settings::number(const eng::Scene& scene, std::string_view name)
{
    return number(store(scene), name);
}

float Settings::number(const eng::Component& c, std::string_view name)
{
    return number(c.scene(), name);
}

void Settings::set(eng::SettingsStore& s, std::string_view name, float value)
{
    const Entry* e = find(name);
    if (!e) {
        warnUnknown(name);
        return;
    }
    switch (e->kind) {
    case Kind::Toggle:
        s.setInt(name, value != 0 ? 1 : 0);
        break;
    case Kind::Whole:
        s.setInt(name, int(std::lround(value)));
        break;
    case Kind::Level:
        s.setFloat(name, std::isfinite(value) ? std::clamp(value, 0.0f, 1.0f) : float(e->fallback));
        break;
    }
}

// In a scene without a settings store the change is dropped without a warning.
void Settings::set(const eng::Scene& scene, std::string_view name, float value)
{
    if (eng::SettingsStore* s = store(scene))
        set(*s, name, value);
}

} // namespace game
