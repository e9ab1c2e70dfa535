#include "engine/runtime/Engine.h"

#include "engine/core/Log.h"
#include "engine/core/QuitSignal.h"
#include "engine/runtime/EngineModules.h"

#include <csignal>

namespace eng {
namespace {

// A first SIGINT or SIGTERM asks the loop to end after its frame; a second one ends the process.
extern "C" void onQuitSignal(int sig)
{
    noteQuitSignal();
    std::signal(sig, SIG_DFL);
}

} // namespace

Engine::Engine(EngineConfig config) : config_(std::move(config)), assets_(config_.assetDir)
{
}

Engine::~Engine()
{
    if (scene_)
        scene_->clear();
}

bool Engine::init(const TypeRegistration& gameTypes, std::string& error)
{
    registerEngineTypes(types_);
    if (gameTypes)
        gameTypes(types_);
    registerEngineLoaders(assets_);
    platform_.setLanguage(config_.language);
    // The headless screen is the size asked for; a window reports its own size once open.
    platform_.setScreenSize(config_.windowWidth, config_.windowHeight);
    platform_.setDeveloperTools(config_.developerTools);

    scene_ = std::make_unique<Scene>(input_, prefs_, assets_, types_);
    scene_->random().seed(config_.seed);
    scenes_ = std::make_unique<SceneManager>(*scene_);
    scene_->setService<SceneManager>(scenes_.get());
    scene_->setService<Platform>(&platform_);
    scene_->setService<Engine>(this);
    scene_->setService<SettingsStore>(&settings_);
    scene_->onEndOfFrame = [this] { scenes_->endOfFrame(); };
    if (!installEngineSystems(*scene_, this, error))
        return false;

    std::string buildError;
    if (!scenes_->loadBuildList(buildError))
        Log::warning(buildError);
    if (!config_.dataDir.empty()) {
        prefs_.open(config_.dataDir);
        settings_.open(config_.settingsDir.empty() ? config_.dataDir : config_.settingsDir);
    }
    if (config_.catchQuitSignals) {
        std::signal(SIGINT, onQuitSignal);
        std::signal(SIGTERM, onQuitSignal);
    }
    return true;
}

void Engine::frame(float realSeconds)
{
    input_.update(realSeconds > Time::kMaxFrameTime ? Time::kMaxFrameTime : realSeconds);
    scene_->runFrame(realSeconds);
    if (prefs_.isDirty())
        prefs_.flush();
    sinceSettingsFlush_ += realSeconds;
    if (settings_.isDirty() && sinceSettingsFlush_ >= kSettingsFlushInterval) {
        settings_.flush();
        sinceSettingsFlush_ = 0;
    }
    if (quitSignalled())
        platform_.quit();
}

void Engine::appPause(bool paused)
{
    appPaused_ = paused;
    scene_->deliverAppPause(paused);
    prefs_.flush();
    settings_.flush();
}

void Engine::setWindow(int width, int height, bool fullscreen)
{
    config_.windowWidth = width;
    config_.windowHeight = height;
    config_.fullscreen = fullscreen;
    platform_.setScreenSize(width, height);
    platform_.setFullscreen(fullscreen);
}

bool Engine::shutdown()
{
    if (scene_ && !appPaused_)
        appPause(true);
    // A store that could not read its folder has lost nothing when nothing was written since. The
    // settings are saved as well as they can be; only the progress decides the exit status.
    settings_.flush();
    return prefs_.flush() || !prefs_.isDirty();
}

} // namespace eng
