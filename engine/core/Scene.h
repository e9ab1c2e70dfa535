#pragma once
// The running scene: the object tree, the component lists, routines, time and the engine services.
// It runs the phases FramePhase::Time to FramePhase::EndOfFrame (the app adds Events and Draw).
#include "engine/core/ActivationScratch.h"
#include "engine/core/FramePhase.h"
#include "engine/core/Layers.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/RoutineRunner.h"
#include "engine/core/SceneSystem.h"
#include "engine/core/Time.h"
#include "engine/core/TransformChanges.h"

#include <array>
#include <chrono>
#include <functional>
#include <memory>
#include <typeindex>
#include <unordered_map>
#include <vector>

namespace eng {

class Input;
class ProgressStore;
class AssetDatabase;
class TypeRegistry;

// Per-frame CPU time of the phases FramePhase::Start to FramePhase::Draw, collected for --bench.
struct FrameStats {
    static constexpr int Count = int(FramePhase::Draw) - int(FramePhase::Start) + 1;
    // A timed phase's place in a frame's row, and back.
    static constexpr size_t slot(FramePhase phase) { return size_t(int(phase) - int(FramePhase::Start)); }
    static constexpr FramePhase phaseAt(int slot) { return FramePhase(int(FramePhase::Start) + slot); }
    bool enabled = false;
    std::vector<std::array<float, Count>> frames; // milliseconds
};

class Scene {
public:
    // The services must outlive the scene.
    Scene(Input& input, ProgressStore& prefs, AssetDatabase& assets, TypeRegistry& types);
    ~Scene();
    Scene(const Scene&) = delete;
    Scene& operator=(const Scene&) = delete;

    Time& time() { return time_; }
    const Time& time() const { return time_; }
    Random& random() { return random_; }
    Input& input() { return input_; }
    ProgressStore& prefs() { return prefs_; }
    AssetDatabase& assets() { return assets_; }
    TypeRegistry& types() { return types_; }
    LayerTable& layers() { return layers_; }
    RoutineRunner& routines() { return routines_; }
    FrameStats& stats() { return stats_; }
    // Objects moved or re-layered by code (the physics world syncs only those of its static bodies).
    TransformChanges& transformChanges() { return transformChanges_; }

    // Extra services by type (audio, advertising, platform), not owned.
    template <class T> void setService(T* s) { services_[typeid(T)] = s; }
    template <class T> T* service() const
    {
        auto it = services_.find(typeid(T));
        return it == services_.end() ? nullptr : static_cast<T*>(it->second);
    }
    // Engine modules, owned, called in their frame phases in the order added.
    template <class T> T* addSystem(std::unique_ptr<T> s)
    {
        T* raw = s.get();
        systemsByType_[typeid(T)] = raw;
        systems_.push_back(std::move(s));
        return raw;
    }
    template <class T> T* system() const
    {
        auto it = systemsByType_.find(typeid(T));
        return it == systemsByType_.end() ? nullptr : static_cast<T*>(it->second);
    }

    // Objects. A new object is active and its lifecycle runs at once, unless `detached` (loaders
    // build a tree detached and attach it when complete).
    Object* createObject(std::string name, Object* parent = nullptr, bool detached = false);
    // Runs the lifecycle of a detached tree: all onCreate calls, then all onEnable calls.
    void attach(Object* root);
    // A copy of `original` and its subtree; refs into the subtree point into the copy.
    Object* instantiate(const Object& original, const Vec3& position, const Quat& rotation,
                        Object* parent = nullptr);
    // Destroys at the end of this frame, or after `delay` seconds of game time.
    void destroy(Object* object, float delay = 0);
    void destroy(Component* component);
    // Destroys at once (loaders discarding a broken file; scene changes).
    void destroyImmediate(Object* object) { destroyNow(object); }
    // Keeps the object's root alive across scene loads.
    void dontDestroyOnLoad(Object* object);

    int rootCount() const { return int(roots_.size()); }
    Object* root(int i) const { return roots_[size_t(i)].get(); }
    // First active object with the tag, in tree order.
    Object* findWithTag(std::string_view tag) const;
    void findObjectsWithTag(std::string_view tag, std::vector<Object*>& out) const;
    // First active object with the name, in tree order.
    Object* findByName(std::string_view name) const;
    // An object by absolute path "/Root/Child", inactive objects included.
    Object* findPath(std::string_view path) const;
    template <class T> T* findObjectOfType() const;
    template <class T> void findObjectsOfType(std::vector<T*>& out) const;

    // FramePhase::Time to FramePhase::EndOfFrame for a frame of `realSeconds`.
    void runFrame(float realSeconds);
    // The app pause and resume of FramePhase::Events, delivered to every active component.
    void deliverAppPause(bool paused);
    // Destroys every object that is not kept across loads (a scene change), at once.
    void unloadNonPersistent();
    // Destroys everything at once.
    void clear();

    // Called by the scene loader in FramePhase::EndOfFrame (set by the scene manager).
    std::function<void()> onEndOfFrame;

private:
    friend class Object;
    friend class Component;
    void registerComponent(Component* c);
    void runCreate(const std::vector<Object*>& objects);
    void runEnable(const std::vector<Object*>& objects);
    void runDisable(const std::vector<Object*>& objects);
    void destroyNow(Object* object);
    void destroyComponentNow(Component* c);
    void processDestroyQueue();
    void collectSubtree(Object* o, std::vector<Object*>& out);
    void compactComponents();
    // Runs onStart for every component waiting for it, also for those that an onStart creates.
    void startPending();
    // Keeps `c` in the live lists of the hooks its type overrides exactly while it is switched on (enabled,
    // on an active object), started, not destroyed and wanting frame calls; called after each change of
    // those flags.
    void refreshLive(Component* c);
    // Calls `call` on every live component of `list` in registration order, so that only the switched-on
    // part of the scene costs anything per frame. Components registered meanwhile wait for the
    // next pass; those switched on or off meanwhile are called or skipped by their place.
    template <class Call> void forEachLive(std::vector<Component*>& list, Call call);
    // Like forEachLive, also for switched-on components that have not started (app pause).
    template <class Call> void forEachEnabled(Call call);
    std::unique_ptr<Object> detachFromOwner(Object* o);

    Input& input_;
    ProgressStore& prefs_;
    AssetDatabase& assets_;
    TypeRegistry& types_;
    Time time_;
    Random random_;
    LayerTable layers_;
    RoutineRunner routines_{time_};
    FrameStats stats_;
    std::unordered_map<std::type_index, void*> services_;
    std::vector<std::unique_ptr<SceneSystem>> systems_;
    std::unordered_map<std::type_index, SceneSystem*> systemsByType_;

    std::vector<std::unique_ptr<Object>> roots_;
    std::vector<Component*> components_;
    // Live components whose type overrides physicsUpdate, update or lateUpdate (one list a hook),
    // each sorted by Component::order_: a component with nothing to do per frame costs nothing.
    std::array<std::vector<Component*>, 3> live_;
    uint64_t nextOrder_ = 0;
    uint64_t liveEdits_ = 0; // counts changes of live_, so a pass notices them
    std::vector<Component*> pendingStart_;
    std::vector<Component*> starting_; // the batch startPending() is running
    bool componentsDirty_ = false;
    std::vector<Ref<Object>> destroyQueue_;
    std::vector<Ref<Component>> destroyComponentQueue_;
    struct Delayed {
        Ref<Object> object;
        double at;
    };
    std::vector<Delayed> delayed_;
    double physicsAccumulator_ = 0;
    std::vector<Object*> scratch_;
    ActivationScratch activation_; // Object::setActive and setParent
    TransformChanges transformChanges_;
};

template <class T> T* Scene::findObjectOfType() const
{
    for (Component* c : components_)
        if (c && !c->destroyed_ && c->object_->activeInHierarchy())
            if (T* t = dynamic_cast<T*>(c))
                return t;
    return nullptr;
}

template <class T> void Scene::findObjectsOfType(std::vector<T*>& out) const
{
    for (Component* c : components_)
        if (c && !c->destroyed_ && c->object_->activeInHierarchy())
            if (T* t = dynamic_cast<T*>(c))
                out.push_back(t);
}

} // namespace eng
