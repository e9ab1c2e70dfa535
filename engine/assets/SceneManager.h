#pragma once
// The build list of scenes and scene changes: by index or name, at the end of the frame
// (synchronous) or over several frames with a progress value (asynchronous).
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

class Scene;

// Progress of an asynchronous load: 0 to 1, done once the new scene runs.
struct AsyncLoad {
    float progress = 0;
    bool isDone = false;
};

class SceneManager {
public:
    explicit SceneManager(Scene& scene);

    // Reads assets/settings/build.json ({ "version": 1, "scenes": [ "scenes/menu.json", ... ] }).
    bool loadBuildList(std::string& error);
    void setBuildList(std::vector<std::string> files) { build_ = std::move(files); }
    int buildCount() const { return int(build_.size()); }
    // An index, a scene name under scenes/ ("testroom") or a file path, into a file; false if unknown.
    bool resolve(const std::string& sceneName, std::string& file, int& index) const;

    // Loads at once (start-up); false with one line when the file is missing or broken.
    bool loadNow(const std::string& sceneName, std::string& error);
    // Loads at the end of this frame; an unknown index is logged and ignored.
    void loadScene(int index);
    void loadScene(const std::string& sceneName);
    // Starts an asynchronous load; the returned record stays valid until the next load starts.
    const AsyncLoad& loadSceneAsync(int index);

    int activeIndex() const { return activeIndex_; }
    const std::string& activeFile() const { return activeFile_; }
    // Runs at the end of every frame (installed on the scene).
    void endOfFrame();

private:
    bool switchTo(const std::string& file, int index, const nlohmann::json& doc, std::string& error);

    Scene& scene_;
    std::vector<std::string> build_;
    int activeIndex_ = -1;
    std::string activeFile_;
    // Pending synchronous request.
    std::string pendingFile_;
    int pendingIndex_ = -1;
    // Asynchronous request: read, parse, then switch, one stage per frame.
    enum class Stage { None, Read, Parse, Switch } stage_ = Stage::None;
    std::string asyncFile_;
    int asyncIndex_ = -1;
    std::string asyncText_;
    nlohmann::json asyncDoc_;
    AsyncLoad async_;
};

} // namespace eng
