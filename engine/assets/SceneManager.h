#pragma once
// The build list of scenes and scene changes: by index or name, at the end of the frame
// (synchronous) or over several frames with a progress value (asynchronous).
//
// An asynchronous load reads and decodes the scene's files on a worker thread (SceneReadJob) while
// the current scene runs and draws; progress climbs to 0.9 as the files are read. Once the worker is
// done, the progress stays at 0.9 for one whole frame (so a loading bar is drawn full), and the end
// of the next frame builds the new scene on the main thread and reports 1 and done. A file that
// cannot be read or built ends the load as done and failed, with its one line in the log and in
// `error`; the current scene goes on.
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

class Scene;
class SceneReadJob;

// Progress of an asynchronous load: 0 to 1, done once the new scene runs or the load failed.
struct AsyncLoad {
    float progress = 0;
    bool isDone = false;
    bool failed = false;
    std::string error; // the failure's one line
};

class SceneManager {
public:
    explicit SceneManager(Scene& scene);
    ~SceneManager();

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
    // A request while another asynchronous load runs is logged and returns the running one's record.
    const AsyncLoad& loadSceneAsync(int index);
    bool isLoading() const { return stage_ != Stage::None; }
    // Runs where the frame count must not depend on the machine (headless runs, fixed frame time):
    // the end of the frame after a start waits for the worker, so every load takes the same frames.
    void setWaitForReads(bool on) { waitForReads_ = on; }

    int activeIndex() const { return activeIndex_; }
    const std::string& activeFile() const { return activeFile_; }
    // Runs at the end of every frame (installed on the scene).
    void endOfFrame();

private:
    bool switchTo(const std::string& file, int index, const nlohmann::json& doc, std::string& error);
    void advanceAsync();
    void failAsync(const std::string& error);

    Scene& scene_;
    std::vector<std::string> build_;
    int activeIndex_ = -1;
    std::string activeFile_;
    // Pending synchronous request.
    std::string pendingFile_;
    int pendingIndex_ = -1;
    // Asynchronous request: the worker reads, one frame shows it read, then the switch.
    enum class Stage { None, Reading, Read, Switch } stage_ = Stage::None;
    std::unique_ptr<SceneReadJob> job_;
    int asyncIndex_ = -1;
    bool waitForReads_ = false;
    AsyncLoad async_;
};

} // namespace eng
