/*
 * Reads a scene file and the assets it leads to on a worker thread, so that the later build finds
 * them in the cache. The constructor copies the asset database and starts run(), where readAll
 * works through a ReadList that grows as prefabs and maps name further files. The worker owns the
 * document, error and database copy until finished_ is set; after that the other thread may read
 * them. Progress and cancellation are atomics shared while it runs.
 */
#include "engine/assets/SceneReadJob.h"

#include "engine/assets/SceneLoader.h"
#include "engine/assets/TiledMap.h"

#include <SDL_thread.h>

#include <set>
#include <typeindex>
#include <utility>
#include <vector>

namespace eng {

namespace {

// The files still to read, in the order they were found, each once.
class ReadList {
public:
    explicit ReadList(const AssetDatabase& db) : db_(db) {}

    void add(const std::type_index& type, const std::string& path)
    {
        // The type is part of the key, so one path may be queued once for each asset type.
        // Insertion into seen_ happens before reading, which also ends cycles of prefabs that name
        // each other.
        if (db_.isCached(type, path) || !seen_.insert({type, path}).second)
            return;
        items_.emplace_back(type, path);
    }
    // Every string of a scene or prefab file that names a file with a background rule.
    void addNamedIn(const nlohmann::json& j)
    {
        if (j.is_string()) {
            const std::string& s = j.get_ref<const std::string&>();
            if (const std::type_index* type = db_.backgroundType(s))
                add(*type, s);
        } else if (j.is_structured()) {
            for (const auto& child : j)
                addNamedIn(child);
        }
    }
    // The prefabs that a map's objects name by their class, as the map import finds them.
    void addNamedIn(const std::vector<TiledLayer>& layers)
    {
        for (const TiledLayer& layer : layers) {
            for (const TiledObject& o : layer.objects) {
                const std::string& c = o.className;
                if (c.empty())
                    continue;
                // This must match the rule in the map import's placeObject: "slime" becomes
                // prefabs/slime.json, while "enemies/slime.json" stays as written.
                const bool isPath = c.find('/') != std::string::npos ||
                                    (c.size() > 5 && c.compare(c.size() - 5, 5, ".json") == 0);
                add(typeid(Prefab), isPath ? c : "prefabs/" + c + ".json");
            }
            addNamedIn(layer.layers);
        }
    }

    size_t size() const { return items_.size(); }
    const std::pair<std::type_index, std::string>& operator[](size_t i) const { return items_[i]; }

private:
    const AssetDatabase& db_;
    std::set<std::pair<std::type_index, std::string>> seen_;
    std::vector<std::pair<std::type_index, std::string>> items_;
};

} // namespace

SceneReadJob::SceneReadJob(const AssetDatabase& assets, std::string file)
    : file_(std::move(file)), assets_(assets.workerCopy())
{
    auto body = [](void* job) {
        static_cast<SceneReadJob*>(job)->run();
        return 0;
    };
    // Started in the body, once every member is initialised, because the worker uses them at once.
    worker_ = SDL_CreateThread(body, "scene-read", this);
    if (!worker_)
        run();
}

SceneReadJob::~SceneReadJob()
{
    cancel_.store(true, std::memory_order_relaxed);
    wait();
}

void SceneReadJob::wait()
{
    // Joining also frees the SDL thread, so the pointer is cleared and a second call does nothing.
    if (worker_) {
        SDL_WaitThread(worker_, nullptr);
        worker_ = nullptr;
    }
}

void SceneReadJob::run()
{
    // ok() looks only at error_, so a cancelled run needs a text too, or it would pass as a
    // success.
    if (!readAll() && error_.empty())
        error_ = file_ + ": the load was cancelled";
    progress_.store(ok() ? kReadShare : progress(), std::memory_order_relaxed);
    // Stored last: the release pairs with the acquire in isFinished(), which makes the document,
    // error and assets visible to the thread that sees true.
    finished_.store(true, std::memory_order_release);
}

void SceneReadJob::reportProgress(size_t done, size_t known)
{
    // The scene file is the first tenth; the files it names share the rest, as far as they are known.
    float p = kReadShare * (0.1f + 0.9f * float(done) / float(known > 0 ? known : 1));
    // Newly found files can lower the fraction. After 4 of 5 files p is 0.738; if the fifth names
    // five more, 5 of 10 gives 0.495 and the shown value stays at 0.738.
    if (p > progress())
        progress_.store(p, std::memory_order_relaxed);
}

bool SceneReadJob::readAll()
{
    std::string text;
    if (!assets_->readText(file_, text, error_))
        return false;
    doc_ = nlohmann::json::parse(text, nullptr, false);
    text = std::string();
    if (!checkSceneJson(doc_, file_, error_))
        return false;
    reportProgress(0, 1);

    ReadList list(*assets_);
    list.addNamedIn(doc_);
    // The size is read again on each pass because the body appends what a prefab or map names.
    for (size_t i = 0; i < list.size(); ++i) {
        if (cancel_.load(std::memory_order_relaxed))
            return false;
        // A copy: loading below may grow the list.
        const auto [type, path] = list[i];
        if (!assets_->loadAny(type, path, error_))
            return false;
        std::string unused;
        if (type == typeid(Prefab)) {
            if (Asset<Prefab> prefab = assets_->load<Prefab>(path, unused))
                list.addNamedIn(prefab->root);
        } else if (type == typeid(TiledMap)) {
            if (Asset<TiledMap> map = assets_->load<TiledMap>(path, unused))
                list.addNamedIn(map->layers);
        }
        reportProgress(i + 1, list.size());
    }
    return true;
}

} // namespace eng
