// The desktop entry point: the command line, the engine, a window (or none) and the frame loop, for
// the app AppSetup.h names. The window keeps its size and full-screen state in the player's settings.
#include "app/AppSetup.h"
#include "app/Help.h"
#include "engine/core/Log.h"
#include "engine/core/QuitSignal.h"
#include "engine/platform/Paths.h"
#include "engine/runtime/Bench.h"
#include "engine/runtime/CommandLine.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Frontend.h"
#include "engine/runtime/Frontends.h"
#include "engine/runtime/InputScript.h"
#include "engine/runtime/Replay.h"
#include "engine/runtime/Trace.h"

#include <SDL.h>
#ifdef __EMSCRIPTEN__
#include "app/web/BrowserLoop.h"
#endif

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <system_error>

namespace {

constexpr int kExitBadCommandLine = 2;
constexpr int kExitBadAsset = 3;
constexpr int kExitProgressNotSaved = 4;

// The settings of the window (the game's own settings table names them too: game/settings).
constexpr const char* kWidth = "Window.Width";
constexpr const char* kHeight = "Window.Height";
constexpr const char* kFullscreen = "Fullscreen";
// The window's class, which the .desktop file's StartupWMClass matches.
constexpr const char* kWindowClass = "emberleap";

// Real time between frames when no window paces the loop.
class RealClock {
public:
    float lap()
    {
        auto now = std::chrono::steady_clock::now();
        float s = std::chrono::duration<float>(now - last_).count();
        last_ = now;
        return s;
    }

private:
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

} // namespace

int main(int argc, char** argv)
{
    // The launcher entry finds the window by its class.
    SDL_SetHint("SDL_VIDEO_X11_WMCLASS", kWindowClass);
    SDL_SetHint("SDL_VIDEO_WAYLAND_WMCLASS", kWindowClass);
    // A phone may be held either way; the screen fitting frames the rooms in both.
    SDL_SetHint(SDL_HINT_ORIENTATIONS, "LandscapeLeft LandscapeRight Portrait PortraitUpsideDown");
    std::string error;
    std::optional<eng::Options> opts = eng::parseCommandLine(argc, argv, error);
    if (!opts) {
        std::fprintf(stderr, "emberleap: %s\n", error.c_str());
        return kExitBadCommandLine;
    }
    if (opts->help) {
        std::fputs(app::helpText(), stdout);
        return 0;
    }
    if (opts->version) {
        std::printf("%s\n", app::versionLine());
        return 0;
    }

    eng::InputScript script;
    if (!opts->inputScript.empty() && !script.loadFile(opts->inputScript, error)) {
        std::fprintf(stderr, "emberleap: %s\n", error.c_str());
        return kExitBadCommandLine;
    }
    // A replay runs the recorded start on a private copy of the recorded progress.
    eng::ReplayPlayer replay;
    std::filesystem::path replayFolder;
    const bool replaying = !opts->replay.empty();
    if (!opts->replay.empty()) {
        if (!replay.load(opts->replay, error) || !replay.makeProgressFolder(replayFolder, error)) {
            std::fprintf(stderr, "emberleap: %s\n", error.c_str());
            return kExitBadCommandLine;
        }
        opts->scene = replay.start().scene;
        opts->seed = replay.start().seed;
        opts->lang = replay.start().lang;
        opts->ads = replay.start().ads;
        opts->windowWidth = replay.start().width;
        opts->windowHeight = replay.start().height;
        opts->dataDir = replayFolder.string();
    }
    eng::Trace trace;
    if (!opts->watch.empty() && (!trace.watch(opts->watch, error) || !trace.open(opts->trace, error))) {
        std::fprintf(stderr, "emberleap: %s\n", error.c_str());
        return kExitBadCommandLine;
    }

    // An explicit --data-dir that can never be a folder (a symlink loop, a file in the way) is a bad
    // command line; a folder that does not exist yet is made by the store.
    if (!opts->dataDir.empty()) {
        std::error_code ec;
        std::filesystem::file_status st = std::filesystem::status(opts->dataDir, ec);
        if (ec && ec != std::errc::no_such_file_or_directory) {
            std::fprintf(stderr, "emberleap: --data-dir %s: %s\n", opts->dataDir.c_str(),
                         ec.message().c_str());
            return kExitBadCommandLine;
        }
        if (!ec && std::filesystem::exists(st) && !std::filesystem::is_directory(st)) {
            std::fprintf(stderr, "emberleap: --data-dir %s: not a folder\n", opts->dataDir.c_str());
            return kExitBadCommandLine;
        }
    }

    eng::EngineConfig config;
    config.assetDir = eng::assetDir(EMBERLEAP_INSTALLED_ASSETS);
    config.dataDir =
        opts->dataDir.empty() ? eng::defaultDataDir(app::kAppName) : std::filesystem::path(opts->dataDir);
    // --data-dir keeps both files together; else the settings live in the user's configuration folder.
    if (opts->dataDir.empty())
        config.settingsDir = eng::defaultSettingsDir(app::kAppName, config.dataDir,
                                                     std::string(eng::SettingsStore::kFileName));
    config.language = opts->lang;
    config.seed = opts->seed;
    config.headless = opts->headless;
    config.mute = opts->mute || (opts->headless && opts->audioOut.empty());
    config.audioOut = opts->audioOut;
    config.ads = opts->ads;
    config.windowWidth = opts->windowWidth;
    config.windowHeight = opts->windowHeight;
    config.fullscreen = opts->fullscreen;
    config.catchQuitSignals = true;
#ifdef NDEBUG
    config.developerTools = opts->debugPanel;
#else
    config.developerTools = true;
#endif

    eng::Engine engine(config);
    if (!engine.init(app::registerAppTypes, error)) {
        std::fprintf(stderr, "emberleap: %s\n", error.c_str());
        return kExitBadAsset;
    }
    // The window as the player left it, unless the command line says otherwise (a headless run keeps
    // its screen as given, so that runs repeat).
    eng::SettingsStore& settings = engine.settings();
    if (!opts->headless) {
        const bool full = opts->fullscreen || settings.getInt(kFullscreen) != 0;
        if (!opts->windowGiven && settings.hasKey(kWidth) && settings.hasKey(kHeight))
            engine.setWindow(std::clamp(settings.getInt(kWidth), 64, 16384),
                             std::clamp(settings.getInt(kHeight), 64, 16384), full);
        else
            engine.setWindow(config.windowWidth, config.windowHeight, full);
    }

    // The scene's file as this run resolves it: a recording names it, a replay must find the same.
    const std::string sceneName = opts->scene.empty() ? "0" : opts->scene;
    std::string sceneFile;
    int sceneIndex = -1;
    engine.scenes().resolve(sceneName, sceneFile, sceneIndex);
    if (replaying && !replay.start().sceneFile.empty() && replay.start().sceneFile != sceneFile) {
        std::fprintf(stderr, "emberleap: %s: the recording was made in %s, but its scene \"%s\" is %s here\n",
                     opts->replay.c_str(), replay.start().sceneFile.c_str(), sceneName.c_str(),
                     sceneFile.empty() ? "not found" : sceneFile.c_str());
        return kExitBadCommandLine;
    }
    eng::ReplayRecorder recorder;
    if (!opts->record.empty()) {
        eng::ReplayStart start{opts->scene,        sceneFile,  opts->seed, opts->windowWidth,
                               opts->windowHeight, opts->lang, opts->ads,  {}};
        if (!recorder.begin(opts->record, start, engine, &script, opts->inputScript, error)) {
            std::fprintf(stderr, "emberleap: --record %s\n", error.c_str());
            return kExitBadCommandLine;
        }
    }
    eng::ReplayPacer pacer(opts->speed);

    std::unique_ptr<eng::Frontend> frontend;
    if (!opts->headless) {
        frontend = eng::createWindowFrontend(engine, error);
        if (!frontend)
            eng::Log::warning("no window (" + error + "): running headless");
    }
    std::unique_ptr<eng::Frontend> offscreen;
    if (!opts->screenshot.empty() && !frontend) {
        offscreen = eng::createOffscreenFrontend(engine, error);
        if (!offscreen) {
            std::fprintf(stderr, "emberleap: --screenshot: %s\n", error.c_str());
            return kExitBadAsset;
        }
    }

    // Headless, fixed-step, recorded and replayed runs repeat frame for frame, so their scene loads
    // take fixed frames.
    engine.scenes().setWaitForReads(!frontend || opts->dt > 0 || replaying || recorder.recording());
    if (frontend && replaying)
        frontend->setInputEnabled(false);
    if (!engine.scenes().loadNow(sceneName, error) && !eng::quitSignalled()) {
        std::fprintf(stderr, "emberleap: %s\n", error.c_str());
        return kExitBadAsset;
    }
    // A quit signal during the load ends the run here, saving what any quit saves.
    if (eng::quitSignalled())
        opts->frames = 0;
    engine.scene().stats().enabled = opts->bench;
    if (opts->bench && opts->frames > 0)
        engine.scene().stats().frames.reserve(size_t(opts->frames));

    RealClock clock;
    int status = 0;
    long long ran = 0; // the last frame that ran
    long long frame = 1;
    // One frame of the loop; false when the run ends. The desktop calls it in a loop, the browser once
    // for each of its frames.
    auto runFrame = [&]() -> bool {
        if (opts->frames >= 0 && frame > opts->frames)
            return false;
        if (replaying && frame > replay.lastFrame())
            return false;
        engine.input().beginFrame();
        if (frontend && !frontend->pollEvents(engine))
            return false;
        float dt = 0;
        bool drawNow = true;
        if (replaying) {
            replay.apply(engine, frame);
            dt = replay.frameTime(frame);
            drawNow = !frontend || pacer.wait(dt);
        } else {
            script.apply(engine, frame);
            float real = frontend ? frontend->waitFrame(engine) : clock.lap();
            dt = opts->dt > 0 ? opts->dt : real;
        }
        recorder.captureFrame(engine, frame, dt);
        engine.frame(dt);
        ran = frame;
        if (frontend && drawNow)
            frontend->draw(engine);
        if (frame == opts->screenshotAt) {
            eng::Frontend* shooter = frontend ? frontend.get() : offscreen.get();
            if (!frontend)
                shooter->draw(engine);
            if (!shooter->screenshot(engine, opts->screenshot, error)) {
                std::fprintf(stderr, "emberleap: --screenshot: %s\n", error.c_str());
                status = kExitBadAsset;
                return false;
            }
        }
        trace.writeFrame(engine.scene());
        ++frame;
        return !script.quitRequested() && !engine.platform().quitRequested();
    };
    // After the last frame: the window's size kept, the recording closed, the progress stored.
    auto finish = [&]() -> int {
        if (frontend) {
            // A window's size is kept only when it is one (not full screen).
            const bool full = engine.platform().fullscreen();
            settings.setInt(kFullscreen, full ? 1 : 0);
            if (!full) {
                settings.setInt(kWidth, engine.platform().screenWidth());
                settings.setInt(kHeight, engine.platform().screenHeight());
            }
        }
        if (!recorder.finish(ran, error)) {
            std::fprintf(stderr, "emberleap: --record %s\n", error.c_str());
            if (status == 0)
                status = kExitBadAsset;
        }
        if (!engine.shutdown()) {
            // The store has said why; this is the line that a headless run's caller must not miss.
            std::fprintf(stderr, "emberleap: the last changes to the progress could not be saved to %s\n",
                         engine.prefs().folder().c_str());
            if (opts->headless && status == 0)
                status = kExitProgressNotSaved;
        }
        if (opts->bench) {
            std::fputs(eng::formatFrameStats(engine.scene().stats()).c_str(), stdout);
            if (frontend)
                std::fputs(frontend->benchSummary().c_str(), stdout);
        }
        return status;
    };
#ifdef __EMSCRIPTEN__
    // The page's frames drive the loop; main's locals stay alive while it runs.
    app::runBrowserLoop(runFrame, finish);
    return 0;
#else
    while (runFrame()) {
    }
    return finish();
#endif
}
