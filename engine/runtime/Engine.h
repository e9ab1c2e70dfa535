#pragma once
// Owns the engine services and the running scene, and runs whole frames. The app (or a test) feeds
// platform events between frames and draws after them.
#include "engine/assets/AssetDatabase.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/input/Input.h"
#include "engine/platform/Platform.h"
#include "engine/platform/ProgressStore.h"
#include "engine/platform/SettingsStore.h"

#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>

namespace eng {

struct EngineConfig {
    std::filesystem::path assetDir;    // the built asset folder
    std::filesystem::path dataDir;     // where progress is kept; empty: in memory only
    std::filesystem::path settingsDir; // where settings are kept; empty: in dataDir
    std::string language;              // empty: the device language
    uint64_t seed = 1;
    bool headless = true;
    bool mute = false;         // run silent on purpose
    std::string audioOut;      // render the mix into this WAV file instead of a device
    std::string ads = "ready"; // the simulated advert service: ready, never or fail
    int windowWidth = 1280;    // the window (or the headless screen) size
    int windowHeight = 720;
    bool fullscreen = false;
    bool catchQuitSignals = false; // SIGINT and SIGTERM end the loop like a window close (the app sets it)
    bool developerTools = false;   // the developers' panels (debug builds, --debug-panel)
};

class Engine {
public:
    // Adds the component types of a library (the game's) to the registry.
    using TypeRegistration = std::function<void(TypeRegistry&)>;

    explicit Engine(EngineConfig config);
    ~Engine();
    Engine(const Engine&) = delete;
    Engine& operator=(const Engine&) = delete;

    // Registers types and loaders, reads the settings and the build list, opens the progress store and
    // the player's settings store.
    // False with one line when the settings are broken.
    bool init(const TypeRegistration& gameTypes, std::string& error);

    Scene& scene() { return *scene_; }
    Input& input() { return input_; }
    ProgressStore& prefs() { return prefs_; }
    SettingsStore& settings() { return settings_; }
    AssetDatabase& assets() { return assets_; }
    TypeRegistry& types() { return types_; }
    SceneManager& scenes() { return *scenes_; }
    Platform& platform() { return platform_; }
    const EngineConfig& config() const { return config_; }
    // The window to open (before a window frontend is made): the saved size when the command line
    // gave none.
    void setWindow(int width, int height, bool fullscreen);

    // One frame of `realSeconds`: axes advance, then FramePhase::Time to FramePhase::EndOfFrame; progress is
    // flushed when it changed. Settings too, but at most every kSettingsFlushInterval of real time while they
    // keep changing (a dragged volume slider changes them every frame), and always at an app pause or close.
    void frame(float realSeconds);
    static constexpr float kSettingsFlushInterval = 0.5f;
    // The app went to the background (true) or came back (false): components hear it, progress is stored.
    void appPause(bool paused);
    bool appPaused() const { return appPaused_; }
    // Before the app ends (a window close, a script's quit, a signal, the last frame): the components
    // hear an app pause first, unless the app is paused already, so closing loses nothing; then
    // progress is stored. False when the last changes could not be stored (said in the log already).
    bool shutdown();

private:
    EngineConfig config_;
    Input input_;
    ProgressStore prefs_;
    SettingsStore settings_;
    AssetDatabase assets_;
    TypeRegistry types_;
    Platform platform_;
    std::unique_ptr<Scene> scene_;
    std::unique_ptr<SceneManager> scenes_;
    bool appPaused_ = false;
    float sinceSettingsFlush_ = kSettingsFlushInterval; // real seconds; a first change is stored at once
};

} // namespace eng
