#include "engine/core/Scene.h"

#include "engine/core/Log.h"
#include "engine/core/Reflection.h"

#include <algorithm>

namespace eng {
namespace {
// A runaway guard: the longest frame (a third of a second) at the slow-motion step (0.001 s) takes
// 334 steps, so only a step far smaller than any the game sets reaches this; the rest of such a
// frame's time is dropped.
constexpr int kMaxStepsPerFrame = 400;

using Clock = std::chrono::steady_clock;

// Milliseconds of each timed phase: mark(phase) closes the phase that ran since the last mark.
class PhaseTimer {
public:
    explicit PhaseTimer(std::array<float, FrameStats::Count>& ms) : ms_(ms) {}
    void mark(FramePhase phase)
    {
        const Clock::time_point now = Clock::now();
        ms_[FrameStats::slot(phase)] = std::chrono::duration<float, std::milli>(now - last_).count();
        last_ = now;
    }

private:
    std::array<float, FrameStats::Count>& ms_;
    Clock::time_point last_ = Clock::now();
};
} // namespace

Scene::Scene(Input& input, ProgressStore& prefs, AssetDatabase& assets, TypeRegistry& types)
    : input_(input), prefs_(prefs), assets_(assets), types_(types)
{
}

Scene::~Scene()
{
    clear();
}

// The new object is owned by its parent's child list or by `roots_`; the returned pointer is only
// borrowed. With `detached` set, or under a parent that is not attached itself, no component is
// registered and no handler runs until attach() is called.
Object* Scene::createObject(std::string name, Object* parent, bool detached)
{
    std::unique_ptr<Object> o(new Object(*this));
    Object* raw = o.get();
    raw->name_ = std::move(name);
    raw->parent_ = parent;
    if (parent)
        parent->children_.push_back(std::move(o));
    else
        roots_.push_back(std::move(o));
    raw->activeInHierarchy_ = raw->activeSelf_ && (!parent || parent->activeInHierarchy_);
    if (!detached && (!parent || parent->attached_))
        attach(raw);
    return raw;
}

// Parents come before their children, and siblings keep their order. Registration, creation and
// enabling all inherit this order.
void Scene::collectSubtree(Object* o, std::vector<Object*>& out)
{
    out.push_back(o);
    for (auto& ch : o->children_)
        collectSubtree(ch.get(), out);
}

void Scene::attach(Object* root)
{
    std::vector<Object*> all;
    collectSubtree(root, all);
    std::vector<Object*> active;
    std::vector<Object*> ignored;
    root->refreshActive(root->parent_ ? root->parent_->activeInHierarchy_ : true, active, ignored);
    // All components of the subtree are registered before the first handler runs. Objects already
    // attached are skipped, so their components keep their order number and are not listed twice.
    for (Object* o : all) {
        if (o->attached_)
            continue;
        o->attached_ = true;
        for (auto& c : o->components_)
            registerComponent(c.get());
    }
    // Rebuilt from the flags, so that it holds every active object of the subtree and not just
    // what refreshActive() reported.
    active.clear();
    for (Object* o : all)
        if (o->activeInHierarchy_)
            active.push_back(o);
    // Every onCreate of the batch comes before the first onEnable, so an onEnable can rely on its
    // neighbours having been created.
    runCreate(active);
    runEnable(active);
}

void Scene::registerComponent(Component* c)
{
    c->object_->scene_ = this;
    c->order_ = ++nextOrder_;
    c->sceneSlot_ = components_.size();
    components_.push_back(c);
}

// Brings the per-hook lists in line with the component's flags. It does nothing when the state has
// not changed, so it can be called after any flag change.
void Scene::refreshLive(Component* c)
{
    const bool live = c->enableDelivered_ && c->started_ && !c->destroyed_ && c->frameCalls_;
    if (live == c->listedLive_)
        return;
    c->listedLive_ = live;
    const uint8_t hooks = c->typeInfo().frameHooks;
    for (size_t k = 0; k < live_.size(); ++k) {
        // List k belongs to hook bit 1 << k: 0 is physicsUpdate, 1 is update, 2 is lateUpdate. A
        // type with hooks 5 goes into lists 0 and 2.
        if (!(hooks & (1u << k)))
            continue;
        std::vector<Component*>& list = live_[k];
        // Tells a forEachLive() pass in progress that its index may no longer be right.
        ++liveEdits_;
        auto at = std::lower_bound(list.begin(), list.end(), c->order_,
                                   [](const Component* l, uint64_t order) { return l->order_ < order; });
        if (live)
            list.insert(at, c);
        else if (at != list.end() && *at == c)
            list.erase(at);
    }
}

void Scene::runCreate(const std::vector<Object*>& objects)
{
    for (Object* o : objects) {
        // Walked by index with the size read each time, because an onCreate may add components to
        // the object. The active test is repeated for the same reason: a handler can switch the
        // object off or destroy it.
        for (size_t i = 0; i < o->components_.size(); ++i) {
            if (!o->activeInHierarchy_ || o->destroying_)
                break;
            Component* c = o->components_[i].get();
            if (!c->created_ && !c->destroyed_) {
                // Set before the call, so that a nested pass over the same object does not create
                // the component twice.
                c->created_ = true;
                c->onCreate();
            }
        }
    }
}

void Scene::runEnable(const std::vector<Object*>& objects)
{
    for (Object* o : objects) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            if (!o->activeInHierarchy_)
                break;
            Component* c = o->components_[i].get();
            if (c->created_ && c->enabled_ && !c->enableDelivered_ && !c->destroyed_) {
                c->enableDelivered_ = true;
                // Queued at each enable until onStart has run. A component switched off and on
                // before its start can be queued twice; startPending() skips the second entry.
                if (!c->started_)
                    pendingStart_.push_back(c);
                refreshLive(c);
                c->onEnable();
            }
        }
    }
}

void Scene::runDisable(const std::vector<Object*>& objects)
{
    for (Object* o : objects) {
        for (size_t i = 0; i < o->components_.size(); ++i) {
            Component* c = o->components_[i].get();
            // Routines end even for a component that was itself disabled and so gets no onDisable
            // here.
            routines_.stopAll(c);
            if (c->enableDelivered_ && !o->activeInHierarchy_) {
                c->enableDelivered_ = false;
                refreshLive(c);
                c->onDisable();
            }
        }
    }
}

std::unique_ptr<Object> Scene::detachFromOwner(Object* o)
{
    // From the back: a scene is cleared and unloaded last object first, which keeps that linear.
    auto& list = o->parent_ ? o->parent_->children_ : roots_;
    auto it = std::find_if(list.rbegin(), list.rend(), [o](const auto& p) { return p.get() == o; });
    std::unique_ptr<Object> self = std::move(*it);
    list.erase(std::next(it).base());
    return self;
}

void Scene::destroy(Object* object, float delay)
{
    if (!object || object->destroying_)
        return;
    if (delay > 0) {
        // The delay runs on the scene's clock, the same one that game-time waits use. The Ref
        // reads empty if the object is destroyed some other way first, and the entry is then
        // dropped.
        delayed_.push_back({Ref<Object>(object), time_.time() + delay});
        return;
    }
    // Marks the object at once, so a second destroy() in the same frame is ignored, while the
    // object itself lives on until the queue is processed.
    object->destroying_ = true;
    destroyQueue_.emplace_back(object);
}

void Scene::destroy(Component* component)
{
    if (component && !component->destroyed_)
        destroyComponentQueue_.emplace_back(component);
}

void Scene::dontDestroyOnLoad(Object* object)
{
    // The flag goes on the root, because unloading keeps or destroys whole root trees.
    if (object)
        object->root()->persistent_ = true;
}

void Scene::destroyComponentNow(Component* c)
{
    if (c->destroyed_)
        return;
    routines_.stopAll(c);
    if (c->enableDelivered_) {
        c->enableDelivered_ = false;
        refreshLive(c);
        c->onDisable();
    }
    if (c->created_)
        c->onDestroy();
    c->destroyed_ = true;
    refreshLive(c);
    if (c->sceneSlot_ < components_.size() && components_[c->sceneSlot_] == c)
        components_[c->sceneSlot_] = nullptr;
    componentsDirty_ = true;
    std::erase(pendingStart_, c);
    std::replace(starting_.begin(), starting_.end(), c, static_cast<Component*>(nullptr));
}

void Scene::destroyNow(Object* object)
{
    std::vector<Object*> all;
    // Marked across the whole subtree before any handler runs, so a handler that calls destroy()
    // on one of these objects does not queue it again.
    collectSubtree(object, all);
    for (Object* o : all)
        o->destroying_ = true;
    // Disable first (deepest last), then destroy, so no onDestroy sees a half-disabled sibling.
    for (Object* o : all) {
        for (auto& c : o->components_) {
            routines_.stopAll(c.get());
            if (c->enableDelivered_) {
                c->enableDelivered_ = false;
                refreshLive(c.get());
                c->onDisable();
            }
        }
    }
    for (Object* o : all)
        for (size_t i = 0; i < o->components_.size(); ++i)
            destroyComponentNow(o->components_[i].get());
    std::unique_ptr<Object> owned = detachFromOwner(object);
    // Refs to the whole subtree must read empty before the first destructor runs; otherwise a
    // destructor could reach a sibling that is already freed.
    for (Object* o : all)
        o->markDead();
    for (Object* o : all)
        for (auto& c : o->components_)
            c->markDead();
    owned.reset();
}

void Scene::processDestroyQueue()
{
    for (size_t i = 0; i < delayed_.size();) {
        Object* o = delayed_[i].object.get();
        if (!o) {
            delayed_.erase(delayed_.begin() + long(i));
            continue;
        }
        // The tolerance absorbs rounding in the summed clock, so a delay does not last one frame
        // too long.
        if (time_.time() >= delayed_[i].at - 1e-6) {
            destroy(o);
            delayed_.erase(delayed_.begin() + long(i));
            continue;
        }
        ++i;
    }
    // Handlers of destroyed objects may destroy more; keep going until the queues are empty.
    while (!destroyQueue_.empty() || !destroyComponentQueue_.empty()) {
        std::vector<Ref<Component>> comps;
        // The batch is swapped out, so handlers can queue more without disturbing this loop; the
        // outer loop picks those up. A component queued twice is handled once, as its second Ref
        // reads empty.
        comps.swap(destroyComponentQueue_);
        for (auto& r : comps)
            if (Component* c = r.get()) {
                destroyComponentNow(c);
                Object& o = c->object();
                auto it = std::find_if(o.components_.begin(), o.components_.end(),
                                       [c](const auto& p) { return p.get() == c; });
                std::unique_ptr<Component> owned = std::move(*it);
                o.components_.erase(it);
                owned->markDead();
            }
        std::vector<Ref<Object>> objs;
        objs.swap(destroyQueue_);
        for (auto& r : objs)
            if (Object* o = r.get())
                destroyNow(o);
    }
}

void Scene::compactComponents()
{
    if (!componentsDirty_)
        return;
    std::erase(components_, nullptr);
    for (size_t i = 0; i < components_.size(); ++i)
        components_[i]->sceneSlot_ = i;
    componentsDirty_ = false;
}

// A depth-first search with its own stack. Roots and children are pushed in reverse so that they
// are popped in their natural order, and an inactive object hides everything below it.
Object* Scene::findWithTag(std::string_view tag) const
{
    std::vector<const Object*> stack;
    for (auto it = roots_.rbegin(); it != roots_.rend(); ++it)
        stack.push_back(it->get());
    while (!stack.empty()) {
        const Object* o = stack.back();
        stack.pop_back();
        if (!o->activeInHierarchy_)
            continue;
        if (o->tag_ == tag)
            return const_cast<Object*>(o);
        for (auto it = o->children_.rbegin(); it != o->children_.rend(); ++it)
            stack.push_back(it->get());
    }
    return nullptr;
}

namespace {
// Returning false from `visit` skips only the children of that object; its siblings are still
// visited.
void walkActive(Object* o, const std::function<bool(Object*)>& visit)
{
    if (!o->activeInHierarchy())
        return;
    if (!visit(o))
        return;
    for (int i = 0; i < o->childCount(); ++i)
        walkActive(o->child(i), visit);
}
} // namespace

void Scene::findObjectsWithTag(std::string_view tag, std::vector<Object*>& out) const
{
    for (const auto& r : roots_)
        walkActive(r.get(), [&](Object* o) {
            if (o->tag() == tag)
                out.push_back(o);
            return true;
        });
}

Object* Scene::findByName(std::string_view name) const
{
    Object* found = nullptr;
    for (const auto& r : roots_) {
        walkActive(r.get(), [&](Object* o) {
            // Needed because the walk goes on to the siblings after a match; without it a later
            // object of the same name would replace the first.
            if (found)
                return false;
            if (o->name() == name) {
                found = o;
                return false;
            }
            return true;
        });
        if (found)
            break;
    }
    return found;
}

// Also finds inactive objects, unlike the searches by tag and name. "/A/B/C" looks for a root "A"
// and asks it for "B/C"; when several roots share the name, the next is tried if that lookup
// fails.
Object* Scene::findPath(std::string_view path) const
{
    if (!path.empty() && path.front() == '/')
        path.remove_prefix(1);
    size_t slash = path.find('/');
    std::string_view first = path.substr(0, slash);
    for (const auto& r : roots_) {
        if (r->name_ != first)
            continue;
        if (slash == std::string_view::npos)
            return r.get();
        if (Object* o = r->find(path.substr(slash + 1)))
            return o;
    }
    return nullptr;
}

template <class Call> void Scene::forEachLive(std::vector<Component*>& list, Call call)
{
    // Components registered during the pass get higher numbers and wait for the next one. Older
    // ones that are enabled meanwhile are still called if their place is ahead.
    const uint64_t last = nextOrder_;
    size_t i = 0;
    while (i < list.size() && list[i]->order_ <= last) {
        Component* c = list[i];
        // Copied before the call, so the component is not read afterwards.
        const uint64_t order = c->order_;
        const uint64_t edits = liveEdits_;
        call(*c);
        if (edits == liveEdits_) {
            ++i;
            continue;
        }
        // The call switched components on or off: go on after this one's place.
        i = size_t(std::upper_bound(list.begin(), list.end(), order,
                                    [](uint64_t o, const Component* l) { return o < l->order_; }) -
                   list.begin());
    }
}

template <class Call> void Scene::forEachEnabled(Call call)
{
    // Components added by a call lie past `n` and are not called. Destroyed ones read as null.
    const size_t n = components_.size();
    for (size_t i = 0; i < n; ++i) {
        Component* c = components_[i];
        if (c && c->enableDelivered_ && !c->destroyed_)
            call(*c);
    }
}

void Scene::startPending()
{
    // Repeats until nothing is pending, so components created or enabled by an onStart are started
    // in the same call.
    while (!pendingStart_.empty()) {
        starting_.swap(pendingStart_);
        // By index: an onStart may destroy a component of the batch, which then reads null.
        for (size_t i = 0; i < starting_.size(); ++i) {
            Component* c = starting_[i];
            // A component disabled before its turn is passed over here; its next enable queues it
            // again.
            if (!c || c->started_ || c->destroyed_ || !c->enableDelivered_)
                continue;
            // Set first, so that an onStart which disables and enables its own component does not
            // queue another start.
            c->started_ = true;
            refreshLive(c);
            c->onStart();
        }
        starting_.clear();
    }
}

void Scene::runFrame(float realSeconds)
{
    std::array<float, FrameStats::Count> ms{};
    PhaseTimer timer(ms);

    // FramePhase::Time.
    time_.beginFrame(realSeconds);

    // FramePhase::Start: onStart for components that have not started, before their first physics step.
    startPending();
    timer.mark(FramePhase::Start);

    // FramePhase::Physics.
    if (time_.timeScale() > 0) {
        physicsAccumulator_ += time_.deltaTime();
        int steps = 0;
        // The step length is read before each step: a handler may change it (slow motion).
        for (double step = time_.fixedDeltaTime();
             physicsAccumulator_ >= step - 1e-7 && steps < kMaxStepsPerFrame; step = time_.fixedDeltaTime()) {
            physicsAccumulator_ -= step;
            ++steps;
            time_.setInPhysicsStep(true);
            forEachLive(live_[0], [](Component& c) { c.physicsUpdate(); });
            for (auto& s : systems_)
                s->physicsStep(float(step));
            time_.setInPhysicsStep(false);
            // What a step's handlers created starts before the next step.
            startPending();
        }
        if (steps == kMaxStepsPerFrame && physicsAccumulator_ > time_.fixedDeltaTime())
            physicsAccumulator_ = 0;
    }
    timer.mark(FramePhase::Physics);

    // FramePhase::Update.
    forEachLive(live_[1], [](Component& c) { c.update(); });
    timer.mark(FramePhase::Update);

    // FramePhase::Routines.
    routines_.resumeDue();
    timer.mark(FramePhase::Routines);

    // FramePhase::Animate.
    for (auto& s : systems_)
        s->animate(time_.deltaTime());
    timer.mark(FramePhase::Animate);

    // FramePhase::Late.
    forEachLive(live_[2], [](Component& c) { c.lateUpdate(); });
    timer.mark(FramePhase::Late);

    // FramePhase::EndOfFrame.
    processDestroyQueue();
    compactComponents();
    for (auto& s : systems_)
        s->endOfFrame();
    if (onEndOfFrame)
        onEndOfFrame();
    timer.mark(FramePhase::EndOfFrame);
    if (stats_.enabled)
        stats_.frames.push_back(ms);
}

void Scene::deliverAppPause(bool paused)
{
    forEachEnabled([paused](Component& c) { c.onAppPause(paused); });
}

void Scene::unloadNonPersistent()
{
    for (auto& s : systems_)
        s->beforeSceneUnload();
    std::vector<Object*> doomed;
    for (auto& r : roots_)
        if (!r->persistent_ && r->attached_)
            doomed.push_back(r.get());
    // The doomed roots go last in the list, the first to go at its very end, so that each is taken
    // off the end (a scene of many objects unloads in linear time); they still go in scene order.
    std::stable_partition(roots_.begin(), roots_.end(),
                          [](const std::unique_ptr<Object>& r) { return r->persistent_ || !r->attached_; });
    std::reverse(roots_.end() - long(doomed.size()), roots_.end());
    for (Object* o : doomed)
        destroyNow(o);
    delayed_.clear();
    processDestroyQueue();
    compactComponents();
}

void Scene::clear()
{
    // Takes persistent objects too, and checks the list again each time, since a handler may add
    // or remove roots.
    while (!roots_.empty())
        destroyNow(roots_.back().get());
    delayed_.clear();
    destroyQueue_.clear();
    destroyComponentQueue_.clear();
    compactComponents();
    routines_.clear();
}

} // namespace eng
