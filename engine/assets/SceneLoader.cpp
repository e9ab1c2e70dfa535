#include "engine/assets/SceneLoader.h"

#include "engine/assets/MapImporter.h"
#include "engine/core/Codec.h"
#include "engine/core/LoadContext.h"
#include "engine/core/Log.h"
#include "engine/core/QuitSignal.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"

#include <functional>

namespace eng {
namespace {

using Json = nlohmann::json;
constexpr int kMaxPrefabDepth = 16;
// Far beyond any scene a person or the map import makes, well inside the stack.
constexpr int kMaxChildDepth = 256;
// Far beyond any scene of the game (the whole world is some thousands): a larger one, or a prefab
// fanning out that far, is refused rather than filling the memory.
constexpr size_t kMaxObjects = 1000000;
// How often a long load looks whether a quit signal came.
constexpr size_t kQuitCheckEvery = 4096;

// One reference waiting for its target. `assign` stores the found object in the field and may
// refuse it with a message; `where` is the prefix of that message, kept here because the context
// has moved on to other fields by then.
struct PendingRef {
    Object* base;
    std::string path;
    std::function<bool(Object*, std::string&)> assign;
    std::string where;
};

// Passed to the field codecs. setField sets `base` and `where` before it reads a field, and
// resolveObject copies both into the queue, so a stale value would send a relative path to the
// wrong object.
class FileLoadContext : public LoadContext {
public:
    explicit FileLoadContext(Scene& s) : scene(s) {}
    void resolveObject(const std::string& path, std::function<bool(Object*, std::string&)> assign) override
    {
        pending.push_back({base, path, std::move(assign), where});
    }
    AssetDatabase& assets() override { return scene.assets(); }
    const LayerTable& layers() override { return scene.layers(); }

    Scene& scene;
    std::vector<PendingRef> pending;
    Object* base = nullptr; // the object whose field is being read: relative paths start there
    std::string where;
};

class Builder {
public:
    explicit Builder(Scene& s) : scene_(s), ctx_(s) {}

    bool failed() const { return !error_.empty(); }
    const std::string& error() const { return error_; }

    // `depth` counts prefab levels, `nesting` the levels of children above this object; both are
    // limited so that no file can take the loader deeper than the stack allows.
    Object* build(const Json& j, Object* parent, const std::string& file, int depth, int nesting)
    {
        if (failed())
            return nullptr;
        if (!j.is_object())
            return fail(file, parent, "expected an object, got " + detail::describeJson(j));
        if (nesting > kMaxChildDepth)
            return fail(file, parent,
                        "children nest deeper than " + std::to_string(kMaxChildDepth) + " levels");
        if (j.contains("map"))
            return buildMap(j, parent, file, depth, nesting);
        if (j.contains("prefab"))
            return buildInstance(j, parent, file, depth, nesting);

        std::string name = "Object";
        if (auto it = j.find("name"); it != j.end()) {
            if (!it->is_string())
                return fail(file, parent, "name: expected a string, got " + detail::describeJson(*it));
            name = it->get<std::string>();
        }
        if (built_.size() >= kMaxObjects)
            return fail(file, parent,
                        "more than " + std::to_string(kMaxObjects) +
                            " objects: far larger than any scene can be");
        if (built_.size() % kQuitCheckEvery == 0 && quitSignalled())
            return fail(file, parent, "the load was stopped by a quit signal");
        Object* o = scene_.createObject(name, parent, true);
        built_.push_back(o);
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "name" || key == "components" || key == "children")
                continue;
            if (!applyObjectKey(o, key, it.value(), file))
                return nullptr;
        }
        return buildContents(o, j, file, depth, nesting) ? o : nullptr;
    }

    // Must run after the whole tree is built, so that a field can refer to an object further down
    // the file. A path starting with "/" is absolute, another starts at the object that owns the
    // field, and one without a base is looked up in the scene. Stops at the first missing target
    // or refused assignment.
    bool resolve()
    {
        for (PendingRef& p : ctx_.pending) {
            Object* target = nullptr;
            if (!p.path.empty() && p.path[0] == '/')
                target = findAbsolute(p.path);
            else if (p.base)
                target = p.base->find(p.path);
            else
                target = scene_.findPath(p.path);
            if (!target) {
                error_ = p.where + ": no object at \"" + p.path + "\"";
                return false;
            }
            std::string e;
            if (!p.assign(target, e)) {
                error_ = p.where + ": " + e;
                return false;
            }
        }
        ctx_.pending.clear();
        return true;
    }

    // An absolute path names an object of what is being built before one of the running scene: a
    // scene that replaces the running one (a reload of the same scene) refers to its own objects,
    // not to the old ones that are about to go.
    Object* findAbsolute(std::string_view path) const
    {
        // For "/Level/Door/Handle" the first name is "Level" and the remainder "Door/Handle".
        // Without a second slash, `first` is the whole rest and the top object itself is the
        // answer.
        std::string_view rest = path.substr(1);
        const size_t slash = rest.find('/');
        const std::string_view first = rest.substr(0, slash);
        // Only built objects without a parent can match the first name. If several share it, each
        // is tried until one contains the remainder, and then the scene is searched.
        for (const Ref<Object>& r : built_) {
            Object* o = r.get();
            if (!o || o->parent() || o->name() != first)
                continue;
            if (slash == std::string_view::npos)
                return o;
            if (Object* found = o->find(rest.substr(slash + 1)))
                return found;
        }
        return scene_.findPath(path);
    }

    // Removes everything built so far, without running any lifecycle. Last built first: each goes off
    // the end of its list, so that a refused large scene goes in linear time.
    void discardAll()
    {
        for (auto it = built_.rbegin(); it != built_.rend(); ++it) {
            Object* o = it->get();
            if (o && (!o->parent() || o->parent()->isAttached()))
                scene_.destroyImmediate(o);
        }
        built_.clear();
    }

private:
    // Keeps the first error. Converts to a null object and to false, for the builders and the checks.
    struct Failure {
        operator Object*() const { return nullptr; }
        operator bool() const { return false; }
    };
    Failure fail(const std::string& file, const Object* at, const std::string& what)
    {
        // The message reads file, object path, problem. `at` is often the parent, because the
        // object at fault has not been created yet; a null one is shown as "/".
        if (error_.empty())
            error_ = file + ": " + (at ? at->path() : std::string("/")) + ": " + what;
        return {};
    }

    // The "components" and "children" of an object's JSON, added to `o`.
    bool buildContents(Object* o, const Json& j, const std::string& file, int depth, int nesting)
    {
        if (auto it = j.find("components"); it != j.end()) {
            if (!it->is_array())
                return fail(file, o, "components: expected an array, got " + detail::describeJson(*it));
            for (const Json& cj : *it)
                if (!addComponent(o, cj, file))
                    return false;
        }
        if (auto it = j.find("children"); it != j.end()) {
            if (!it->is_array())
                return fail(file, o, "children: expected an array, got " + detail::describeJson(*it));
            for (const Json& ch : *it)
                if (!build(ch, o, file, depth, nesting + 1))
                    return false;
        }
        return true;
    }

    // A Tiled map: the object itself from its other keys, then the map's objects below it.
    Object* buildMap(const Json& j, Object* parent, const std::string& file, int depth, int nesting)
    {
        if (!j["map"].is_string())
            return fail(file, parent, "map: expected a map path, got " + detail::describeJson(j["map"]));
        // Works on a copy without "map"; with the key still there, build would come straight back
        // here without end.
        Json own = j;
        own.erase("map");
        Object* root = build(own, parent, file, depth, nesting);
        if (!root)
            return nullptr;
        const MapImporter* importer = scene_.system<MapImporter>();
        if (!importer)
            return fail(file, root, "map: this scene has no map importer");
        MapPlan plan;
        // The importer writes directly into error_, without the prefix that fail adds. It has to
        // leave text there when it returns false, since failed() looks only at error_.
        if (!importer->planMapFile(scene_.assets(), scene_.layers(), j["map"].get<std::string>(),
                                   root->path(), plan, error_))
            return nullptr;
        std::vector<Object*> made;
        made.reserve(plan.nodes.size());
        for (const MapNode& n : plan.nodes) {
            // `made` runs parallel to plan.nodes, so a node with parent 2 hangs below made[2] and
            // one with -1 below the map's object. This works only because parents come before
            // their children. n.where stands in for the file name, so errors point to the map
            // object.
            made.push_back(
                build(n.object, n.parent < 0 ? root : made[size_t(n.parent)], n.where, depth, nesting + 1));
            if (!made.back())
                return nullptr;
        }
        return root;
    }

    // Shared by plain objects, prefab instances and overrides, so they accept the same keys.
    // "name" arrives here only from the latter two, because build handles it at creation.
    bool applyObjectKey(Object* o, const std::string& key, const Json& v, const std::string& file)
    {
        std::string err;
        if (key == "tag") {
            if (!v.is_string())
                return fail(file, o, "tag: expected a string, got " + detail::describeJson(v));
            o->setTag(v.get<std::string>());
        } else if (key == "name") {
            if (!v.is_string())
                return fail(file, o, "name: expected a string, got " + detail::describeJson(v));
            o->setName(v.get<std::string>());
        } else if (key == "layer") {
            // A value that is not a string becomes -1 and so shares the error of an unknown layer
            // name.
            int layer = v.is_string() ? scene_.layers().find(v.get<std::string>()) : -1;
            if (layer < 0)
                return fail(file, o,
                            "layer: expected a layer name of settings/physics.json, got " +
                                detail::describeJson(v));
            o->setLayer(layer);
        } else if (key == "static") {
            if (!v.is_boolean())
                return fail(file, o, "static: expected true or false, got " + detail::describeJson(v));
            o->setStatic(v.get<bool>());
        } else if (key == "active") {
            if (!v.is_boolean())
                return fail(file, o, "active: expected true or false, got " + detail::describeJson(v));
            o->setActive(v.get<bool>());
        } else if (key == "position") {
            Vec3 p;
            if (!Codec<Vec3>::fromJson(v, p, ctx_, err))
                return fail(file, o, "position: " + err);
            o->setLocalPosition(p);
        } else if (key == "rotation") {
            Quat q;
            if (!Codec<Quat>::fromJson(v, q, ctx_, err))
                return fail(file, o, "rotation: " + err);
            o->setLocalRotation(q);
        } else if (key == "scale") {
            Vec3 s(1);
            if (!Codec<Vec3>::fromJson(v, s, ctx_, err))
                return fail(file, o, "scale: " + err);
            // A scale of two numbers gets z = 1 whatever the codec left there: [2, 3] becomes 2,
            // 3, 1.
            if (v.is_array() && v.size() == 2)
                s.z = 1;
            o->setLocalScale(s);
        } else {
            return fail(file, o, "unknown key \"" + key + "\"");
        }
        return true;
    }

    bool setField(Component* c, const std::string& field, const Json& v, const std::string& file)
    {
        const TypeInfo& info = c->typeInfo();
        // "enabled" is handled ahead of the reflected fields, so a component's own field of that
        // name could not be set from data.
        if (field == "enabled") {
            if (!v.is_boolean())
                return fail(file, &c->object(),
                            info.name + ".enabled: expected true or false, got " + detail::describeJson(v));
            c->setEnabled(v.get<bool>());
            return true;
        }
        const FieldInfo* f = info.field(field);
        if (!f)
            return fail(file, &c->object(), info.name + " has no field \"" + field + "\"");
        // Must come before f->set, whose codec may queue references that copy these two values.
        ctx_.base = &c->object();
        ctx_.where = file + ": " + c->object().path() + ": " + info.name + "." + field;
        std::string err;
        // { "$file": "dialogue/tutor.json" }: the value is kept in a data file of its own (a
        // character's lines), { "version": 1, "value": ... }.
        if (v.is_object() && v.size() == 1 && v.contains("$file")) {
            // Only an object whose sole key is "$file" gets here; with more keys it goes to the
            // field as an ordinary value. References inside the data file still start at this
            // component's object, because the context's base is unchanged.
            const std::string here = info.name + "." + field + ": ";
            if (!v["$file"].is_string())
                return fail(file, &c->object(),
                            here + "$file: expected a file path, got " + detail::describeJson(v["$file"]));
            const std::string dataFile = v["$file"].get<std::string>();
            Json data;
            if (!scene_.assets().readJson(dataFile, data, err))
                return fail(file, &c->object(), here + err);
            if (!data.is_object() || data.value("version", Json()) != Json(1) || !data.contains("value"))
                return fail(file, &c->object(),
                            here + dataFile + ": expected { \"version\": 1, \"value\": ... }");
            if (!f->set(c, data["value"], ctx_, err))
                return fail(file, &c->object(), here + dataFile + ": " + err);
            return true;
        }
        if (!f->set(c, v, ctx_, err))
            return fail(file, &c->object(), info.name + "." + field + ": " + err);
        return true;
    }

    bool addComponent(Object* o, const Json& cj, const std::string& file)
    {
        if (!cj.is_object() || !cj.contains("type") || !cj["type"].is_string())
            return fail(file, o,
                        "components: expected { \"type\": \"Name\", ... }, got " + detail::describeJson(cj));
        const std::string type = cj["type"].get<std::string>();
        const TypeInfo* info = scene_.types().find(type);
        // A registered type without a create function cannot be built from data and is reported
        // like an unknown one.
        if (!info || !info->create)
            return fail(file, o, "unknown component type \"" + type + "\"");
        // The component joins the object before its fields are set, because setField needs
        // c->object() for error paths and as the base of references.
        Component* c = o->addComponent(info->create());
        for (auto it = cj.begin(); it != cj.end(); ++it)
            if (it.key() != "type" && !setField(c, it.key(), it.value(), file))
                return false;
        return true;
    }

    // The order decides who wins: the prefab's root is built first, then the instance's own keys
    // replace values on it, then its extra components and children are added, and overrides come
    // last. An override can therefore also address a child that the instance itself added.
    Object* buildInstance(const Json& j, Object* parent, const std::string& file, int depth, int nesting)
    {
        if (!j["prefab"].is_string())
            return fail(file, parent,
                        "prefab: expected a prefab path, got " + detail::describeJson(j["prefab"]));
        const std::string path = j["prefab"].get<std::string>();
        // Checked before the prefab is loaded and built, so a cycle ends here with an error
        // instead of recursing on.
        if (depth >= kMaxPrefabDepth)
            return fail(file, parent,
                        "prefab \"" + path + "\" nests deeper than " + std::to_string(kMaxPrefabDepth) +
                            " levels");
        std::string err;
        Asset<Prefab> prefab = scene_.assets().load<Prefab>(path, err);
        if (!prefab)
            return fail(file, parent, "prefab: " + err);
        // Only the prefab's content is one level deeper; children that the instance adds below
        // keep the current depth and the current file name in their errors.
        Object* o = buildPrefabRoot(*prefab, parent, depth + 1, nesting);
        if (!o)
            return nullptr;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string& key = it.key();
            if (key == "prefab" || key == "overrides" || key == "components" || key == "children")
                continue;
            if (!applyObjectKey(o, key, it.value(), file))
                return nullptr;
        }
        if (!buildContents(o, j, file, depth, nesting))
            return nullptr;
        if (auto it = j.find("overrides"); it != j.end()) {
            if (!it->is_object())
                return fail(file, o, "overrides: expected an object, got " + detail::describeJson(*it));
            for (auto ov = it->begin(); ov != it->end(); ++ov)
                if (!applyOverride(o, ov.key(), ov.value(), file))
                    return nullptr;
        }
        return o;
    }

    // "Arm/Hand:Sprite.color" sets field color of component Sprite on child Arm/Hand;
    // "Arm/Hand.active" sets a property of that child. An empty path, as in ":Sprite.color" or
    // ".active", means the instance itself.
    bool applyOverride(Object* instance, const std::string& key, const Json& v, const std::string& file)
    {
        size_t colon = key.find(':');
        std::string objPath, rest;
        if (colon != std::string::npos) {
            objPath = key.substr(0, colon);
            rest = key.substr(colon + 1);
        } else {
            // Without a colon the last dot splits the key, so object names in the path may contain
            // dots themselves.
            size_t dot = key.rfind('.');
            if (dot == std::string::npos)
                return fail(file, instance,
                            "overrides: \"" + key +
                                "\" is not \"path:Component.field\" or \"path.property\"");
            objPath = key.substr(0, dot);
            rest = key.substr(dot + 1);
        }
        Object* target = objPath.empty() ? instance : instance->find(objPath);
        if (!target)
            return fail(file, instance, "overrides: no child \"" + objPath + "\"");
        if (colon == std::string::npos)
            return applyObjectKey(target, rest, v, file);
        size_t dot = rest.find('.');
        if (dot == std::string::npos)
            return fail(file, instance, "overrides: \"" + key + "\" names no field");
        std::string type = rest.substr(0, dot), field = rest.substr(dot + 1);
        Component* c = target->getComponentByTypeName(type);
        if (!c)
            return fail(file, target, "overrides: no component " + type);
        return setField(c, field, v, file);
    }

public:
    // The entry point for instantiate as well as for nested instances. From here down the prefab's
    // path serves as the file name in errors. The root goes through build like any object, so it
    // may itself be an instance of another prefab.
    Object* buildPrefabRoot(const Prefab& prefab, Object* parent, int depth, int nesting = 0)
    {
        const Json& doc = prefab.root;
        if (!doc.is_object() || !doc.contains("version") || !doc["version"].is_number_integer())
            return fail(prefab.path, parent, "expected { \"version\": 1, \"root\": { ... } }");
        if (doc["version"] != 1)
            return fail(prefab.path, parent,
                        "version " + detail::describeJson(doc["version"]) + " is not supported (expected 1)");
        if (!doc.contains("root"))
            return fail(prefab.path, parent, "no \"root\" object");
        return build(doc["root"], parent, prefab.path, depth, nesting);
    }

private:
    Scene& scene_;
    FileLoadContext ctx_;
    std::string error_;
    std::vector<Ref<Object>> built_;
};

} // namespace

// Has to run before a prefab is loaded from this database, which otherwise reports that it has no
// loader. Loading only parses the JSON; version and root are checked later, in buildPrefabRoot.
void registerPrefabLoader(AssetDatabase& db)
{
    db.registerLoader<Prefab>(
        [](AssetDatabase& d, const std::string& path, std::string& error) -> std::shared_ptr<Prefab> {
            std::string text;
            if (!d.readText(path, text, error))
                return nullptr;
            auto p = std::make_shared<Prefab>();
            p->path = path;
            // The last argument turns exceptions off, so bad text gives a discarded value, which
            // is tested next.
            p->root = Json::parse(text, nullptr, false);
            if (p->root.is_discarded()) {
                error = path + ": not valid JSON";
                return nullptr;
            }
            return p;
        });
}

bool checkSceneJson(const Json& doc, const std::string& file, std::string& error)
{
    // Tested first because loadSceneFile passes its parse result on unchecked; bad JSON gets its
    // own message this way.
    if (doc.is_discarded()) {
        error = file + ": not valid JSON";
        return false;
    }
    if (!doc.is_object() || !doc.contains("version") || !doc["version"].is_number_integer()) {
        error = file + ": expected { \"version\": 1, \"objects\": [ ... ] }";
        return false;
    }
    if (doc["version"] != 1) { // compared as a JSON number: 4294967297 is not 1
        error = file + ": version " + detail::describeJson(doc["version"]) + " is not supported (expected 1)";
        return false;
    }
    if (!doc.contains("objects") || !doc["objects"].is_array()) {
        error = file + ": \"objects\" must be an array";
        return false;
    }
    return true;
}

// Returns true only when all objects were built, resolved and attached. On failure beforeAttach
// has not been called, so a caller can use it for steps that must happen only once the new objects
// are certain. An empty objects array succeeds and still calls it.
bool loadSceneObjects(Scene& scene, const Json& doc, const std::string& file, std::string& error,
                      const std::function<void()>& beforeAttach)
{
    if (!checkSceneJson(doc, file, error))
        return false;
    Builder b(scene);
    std::vector<Object*> tops;
    for (const Json& oj : doc["objects"]) {
        Object* o = b.build(oj, nullptr, file, 0, 0);
        if (!o)
            break;
        tops.push_back(o);
    }
    // Resolving can fail too, so failed() is asked again afterwards rather than once for both
    // stages.
    if (!b.failed())
        b.resolve();
    if (b.failed()) {
        error = b.error();
        b.discardAll();
        return false;
    }
    if (beforeAttach)
        beforeAttach();
    // Top objects are attached in file order, and only after all references are connected, so none
    // is attached while another still has open ones.
    for (Object* o : tops)
        scene.attach(o);
    return true;
}

bool loadSceneFile(Scene& scene, const std::string& file, std::string& error)
{
    std::string text;
    if (!scene.assets().readText(file, text, error))
        return false;
    Json doc = Json::parse(text, nullptr, false);
    return loadSceneObjects(scene, doc, file, error);
}

// Position and rotation replace those from the prefab's root, while its scale and other keys stay.
// They are set before attach, so the object is already in place when it joins the scene.
Object* instantiate(Scene& scene, const Prefab& prefab, const Vec3& position, const Quat& rotation,
                    Object* parent)
{
    Builder b(scene);
    Object* o = b.buildPrefabRoot(prefab, parent, 0);
    if (o && !b.failed())
        b.resolve();
    if (b.failed()) {
        Log::error(b.error());
        b.discardAll();
        return nullptr;
    }
    o->setPosition(position);
    o->setRotation(rotation);
    scene.attach(o);
    return o;
}

// Same as above, but the root keeps the transform written in the prefab. Returns null after
// logging the error, so callers must check the result.
Object* instantiate(Scene& scene, const Prefab& prefab, Object* parent)
{
    Builder b(scene);
    Object* o = b.buildPrefabRoot(prefab, parent, 0);
    if (o && !b.failed())
        b.resolve();
    if (b.failed()) {
        Log::error(b.error());
        b.discardAll();
        return nullptr;
    }
    scene.attach(o);
    return o;
}

} // namespace eng
