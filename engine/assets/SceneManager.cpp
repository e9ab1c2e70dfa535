#include "engine/assets/SceneManager.h"

#include "engine/assets/SceneLoader.h"
#include "engine/assets/SceneReadJob.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <filesystem>

namespace eng {

SceneManager::SceneManager(Scene& scene) : scene_(scene)
{
}

// Defined here because the header only forward-declares SceneReadJob, and destroying the
// unique_ptr that holds it needs the complete type.
SceneManager::~SceneManager() = default;

bool SceneManager::loadBuildList(std::string& error)
{
    const std::string file = "settings/build.json";
    std::string text;
    if (!scene_.assets().readText(file, text, error))
        return false;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    // The order matters: value() throws on JSON that is not an object, so that is ruled out first.
    // A missing "scenes" key reads as null here and fails is_array().
    if (doc.is_discarded() || !doc.is_object() || doc.value("version", 0) != 1 || !doc["scenes"].is_array()) {
        error = file + ": expected { \"version\": 1, \"scenes\": [ \"scenes/menu.json\", ... ] }";
        return false;
    }
    build_.clear();
    for (const auto& s : doc["scenes"]) {
        if (!s.is_string()) {
            error = file + ": scenes: expected file names, got " + s.dump();
            return false;
        }
        build_.push_back(s.get<std::string>());
    }
    return true;
}

bool SceneManager::resolve(const std::string& sceneName, std::string& file, int& index) const
{
    index = -1;
    if (!sceneName.empty() && std::all_of(sceneName.begin(), sceneName.end(),
                                          [](char c) { return std::isdigit((unsigned char)c); })) {
        int i = -1;
        auto [end, ec] = std::from_chars(sceneName.data(), sceneName.data() + sceneName.size(), i);
        if (ec != std::errc() || end != sceneName.data() + sceneName.size() || i < 0 || i >= buildCount())
            return false;
        index = i;
        file = build_[size_t(i)];
        return true;
    }
    std::string named = "scenes/" + sceneName + ".json";
    const AssetDatabase& assets = scene_.assets();
    if (sceneName.find('/') == std::string::npos && assets.exists(named))
        file = named;
    else if (AssetReader::isFile(sceneName) && !assets.exists(sceneName))
        file = std::filesystem::absolute(sceneName).string(); // a file path given from the working folder
    else
        file = sceneName;
    for (int i = 0; i < buildCount(); ++i)
        if (build_[size_t(i)] == file)
            index = i;
    return assets.exists(file);
}

bool SceneManager::switchTo(const std::string& file, int index, const nlohmann::json& doc, std::string& error)
{
    // The unload runs inside the loader's callback, after the new objects exist, so a file that
    // fails to build leaves the old scene and the active file and index as they were.
    bool ok = loadSceneObjects(scene_, doc, file, error, [this] { scene_.unloadNonPersistent(); });
    if (ok) {
        activeFile_ = file;
        activeIndex_ = index;
    }
    return ok;
}

bool SceneManager::loadNow(const std::string& sceneName, std::string& error)
{
    std::string file;
    int index = -1;
    if (!resolve(sceneName, file, index)) {
        error = "no scene \"" + sceneName + "\" (a build index 0.." + std::to_string(buildCount() - 1) +
                ", a name under scenes/ or a file)";
        return false;
    }
    std::string text;
    if (!scene_.assets().readText(file, text, error))
        return false;
    nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
    return switchTo(file, index, doc, error);
}

void SceneManager::loadScene(int index)
{
    if (index < 0 || index >= buildCount()) {
        Log::error("scene index " + std::to_string(index) + " is not in the build list");
        return;
    }
    pendingFile_ = build_[size_t(index)];
    pendingIndex_ = index;
}

void SceneManager::loadScene(const std::string& sceneName)
{
    std::string file;
    int index = -1;
    if (!resolve(sceneName, file, index)) {
        Log::error("no scene \"" + sceneName + "\"");
        return;
    }
    pendingFile_ = file;
    pendingIndex_ = index;
}

const AsyncLoad& SceneManager::loadSceneAsync(int index)
{
    if (stage_ != Stage::None) {
        Log::warning("scene index " + std::to_string(index) +
                     ": another scene is loading; the request is ignored");
        return async_;
    }
    // The record is reset in place, so a reference from an earlier load now shows this one.
    async_ = AsyncLoad{};
    if (index < 0 || index >= buildCount()) {
        failAsync("scene index " + std::to_string(index) + " is not in the build list");
        return async_;
    }
    job_ = std::make_unique<SceneReadJob>(scene_.assets(), build_[size_t(index)]);
    asyncIndex_ = index;
    stage_ = Stage::Reading;
    return async_;
}

void SceneManager::failAsync(const std::string& error)
{
    Log::error(error);
    async_.failed = true;
    async_.error = error;
    async_.isDone = true;
    stage_ = Stage::None;
    job_.reset();
}

// If the worker is found finished at the end of frame N, progress becomes 0.9 there, frame N+1
// ends by arming the switch, and frame N+2 ends by making it.
void SceneManager::advanceAsync()
{
    switch (stage_) {
    case Stage::None:
        break;
    case Stage::Reading:
        if (waitForReads_)
            job_->wait();
        async_.progress = job_->progress();
        if (!job_->isFinished())
            break;
        job_->wait();
        if (!job_->ok()) {
            failAsync(job_->error());
            break;
        }
        // The worker has been joined above, so its cache is no longer in use by another thread,
        // and building the scene can find the assets already loaded.
        scene_.assets().adoptCache(job_->assets());
        async_.progress = SceneReadJob::kReadShare;
        stage_ = Stage::Read;
        break;
    case Stage::Read:
        stage_ = Stage::Switch;
        break;
    case Stage::Switch: {
        std::string error;
        // The job moves to a local because switchTo still reads its file name and document after
        // job_ has been given up.
        std::unique_ptr<SceneReadJob> job = std::move(job_);
        stage_ = Stage::None;
        if (!switchTo(job->file(), asyncIndex_, job->document(), error)) {
            failAsync(error);
            break;
        }
        async_.progress = 1;
        async_.isDone = true;
        break;
    }
    }
}

void SceneManager::endOfFrame()
{
    if (!pendingFile_.empty()) {
        // The request is taken out before the switch, so a loadScene call made while the new scene
        // starts up is kept for the next frame's end.
        std::string file = std::move(pendingFile_);
        pendingFile_.clear();
        // A scene change now replaces any asynchronous load under way.
        if (stage_ != Stage::None) {
            // Destroying the job cancels and joins the worker, so this can block until the file
            // being read is done.
            job_.reset();
            stage_ = Stage::None;
            async_.isDone = true;
        }
        std::string text, error;
        if (!scene_.assets().readText(file, text, error)) {
            Log::error(error);
            return;
        }
        nlohmann::json doc = nlohmann::json::parse(text, nullptr, false);
        if (!switchTo(file, pendingIndex_, doc, error))
            Log::error(error);
        return;
    }
    advanceAsync();
}

} // namespace eng
