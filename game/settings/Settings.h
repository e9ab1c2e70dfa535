#pragma once
// The player's settings by name: what each one is, its default, and how any component reads it.
//
// The values live in settings.json beside the progress (eng::SettingsStore, written with the same
// care). A setting that is absent, or that a damaged file lost, reads as its default. Reading from a
// component:
//     if (game::Settings::isOn(*this, "GhostRun")) ...
//     float music = game::Settings::number(*this, "Volume.Music");
// Every name is in the table of Settings.cpp; an unknown name reads 0 (one warning per name).
#include <span>
#include <string_view>

namespace eng {
class Component;
class Scene;
class SettingsStore;
} // namespace eng

namespace game {

class Settings {
public:
    enum class Kind { Toggle, Level, Whole }; // on/off; 0..1; a whole number (sizes, key codes)
    struct Entry {
        const char* name;
        Kind kind;
        double fallback; // the default (a double holds every key code exactly)
    };
    // Every setting, in the order the settings file lists them.
    static std::span<const Entry> table();
    static const Entry* find(std::string_view name);

    // The scene's settings store; null in a scene run without one (then every setting is its default).
    static eng::SettingsStore* store(const eng::Scene& scene);

    static bool isOn(const eng::Component& c, std::string_view name) { return number(c, name) != 0; }
    static float number(const eng::Component& c, std::string_view name);
    static float number(const eng::Scene& scene, std::string_view name);
    static float number(const eng::SettingsStore* store, std::string_view name);
    // Whole-number settings (window sizes, key codes) as they are; other kinds rounded.
    static int whole(const eng::SettingsStore* store, std::string_view name);
    static void setWhole(eng::SettingsStore& store, std::string_view name, int value);
    // Stores a value (levels clamped to 0..1, toggles as 0 or 1); unknown names are refused with a warning.
    static void set(const eng::Scene& scene, std::string_view name, float value);
    static void set(eng::SettingsStore& store, std::string_view name, float value);

    // The settings names of a key binding: "Key.Left" and "Key.Left.2" (slot 0 and 1).
    static const char* keyName(int logicalKey, int slot);
};

} // namespace game
