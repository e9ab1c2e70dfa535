/*
 * Turns text such as "/Player:Movement.canMove" into a ValuePath, then reads, writes or calls what
 * it names in a running scene. parseValuePath looks only at the text, so a path can be parsed
 * before its object exists. readValue, writeValue and callMethod look the target up again on each
 * use and keep no pointer to it. Component fields and methods are reached through the reflected
 * type info, and object references inside a written field value are resolved by RuntimeContext. A
 * read that finds nothing gives null, while parsing, writing and calling report failure by
 * returning false.
 */
#include "engine/runtime/ValuePath.h"

#include "engine/assets/SceneManager.h"
#include "engine/core/Codec.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/platform/ProgressStore.h"

#include <cmath>
#include <cstdint>
#include <filesystem>

namespace eng {
namespace {

// Resolves refs at once, against the running scene.
class RuntimeContext : public LoadContext {
public:
    // Holds the scene by reference, so a context must not outlive it; writeValue keeps one just
    // for the length of a call.
    explicit RuntimeContext(Scene& s) : scene_(s) {}
    // Lookup and assignment both run inside this call, with nothing queued for later. The function
    // returns nothing, so a failure is left in error, where writeValue looks after setting a
    // field; with several bad references the last one remains. References use findPath alone,
    // without the name fallback of findObject.
    void resolveObject(const std::string& path, std::function<bool(Object*, std::string&)> assign) override
    {
        Object* o = scene_.findPath(path);
        if (!o) {
            error = "no object at \"" + path + "\"";
            return;
        }
        std::string e;
        if (!assign(o, e))
            error = e;
    }
    AssetDatabase& assets() override { return scene_.assets(); }
    const LayerTable& layers() override { return scene_.layers(); }
    std::string error;

private:
    Scene& scene_;
};

// The object a value path names. "/Name" with no further step also finds an active object of that
// name below another one: an object that the game re-parents for a while (the hero riding a platform)
// keeps its name in scripts and traces.
Object* findObject(Scene& scene, const std::string& path)
{
    // The exact path wins, so the name search below cannot shadow an object that really stands at
    // that place.
    if (Object* o = scene.findPath(path))
        return o;
    // "/Hero" gives the name "Hero", which may be searched for. "/World/Hero" still holds a slash
    // and "/" leaves nothing, so both end in null: a path of several steps must match exactly.
    const std::string_view name = std::string_view(path).substr(path.starts_with('/') ? 1 : 0);
    if (name.empty() || name.find('/') != std::string_view::npos)
        return nullptr;
    return scene.findByName(name);
}

} // namespace

bool parseValuePath(const std::string& text, ValuePath& out, std::string& error)
{
    // Clears what an earlier parse left in a reused out. After a failure out may be partly filled,
    // as with "/Player.colour", so its content counts only when the result is true.
    out = ValuePath{};
    if (text == "time.scale" || text == "time.time" || text == "time.frame" || text == "time.real") {
        out.kind = ValuePath::Kind::Time;
        // Drops the five characters of "time.", leaving the bare word that readValue and
        // writeValue compare.
        out.member = text.substr(5);
        return true;
    }
    if (text == "scene.name" || text == "scene.index") {
        out.kind = ValuePath::Kind::Scene;
        out.member = text.substr(6);
        return true;
    }
    // The size test demands a key after the nine characters of the prefix. A bare "pref.int."
    // falls through to the leading slash check and fails there. The key may contain dots of its
    // own.
    if (text.rfind("pref.int.", 0) == 0 && text.size() > 9) {
        out.kind = ValuePath::Kind::PrefInt;
        out.member = text.substr(9);
        return true;
    }
    if (text.rfind("pref.float.", 0) == 0 && text.size() > 11) {
        out.kind = ValuePath::Kind::PrefFloat;
        out.member = text.substr(11);
        return true;
    }
    if (text.empty() || text[0] != '/') {
        error = "\"" + text +
                "\" is not a value: expected /Object.property, /Object:Component.field, time.scale, "
                "scene.name, pref.int.KEY or pref.float.KEY";
        return false;
    }
    // A colon anywhere selects the component form, so this must be tested before the property
    // form, which would split the same text at its last dot.
    size_t colon = text.find(':');
    if (colon != std::string::npos) {
        size_t dot = text.find('.', colon);
        // In "/Player:Movement.canMove" the colon is at 7 and the dot at 16, so the component is
        // the 8 characters starting at 8. Refused are a missing dot, an empty component
        // ("/Player:.x") and an empty field ("/Player:Movement.").
        if (dot == std::string::npos || dot == colon + 1 || dot + 1 == text.size()) {
            error = "\"" + text + "\": expected /Object:Component.field";
            return false;
        }
        out.kind = ValuePath::Kind::ComponentField;
        out.object = text.substr(0, colon);
        out.component = text.substr(colon + 1, dot - colon - 1);
        out.member = text.substr(dot + 1);
        return true;
    }
    // The last dot splits here, so object names may contain dots: "/Box.2.position" is the
    // position of "/Box.2".
    size_t dot = text.rfind('.');
    if (dot == std::string::npos || dot + 1 == text.size()) {
        error = "\"" + text + "\": expected /Object.position, .rotation, .scale or .active";
        return false;
    }
    out.kind = ValuePath::Kind::ObjectProperty;
    out.object = text.substr(0, dot);
    out.member = text.substr(dot + 1);
    if (out.member != "position" && out.member != "rotation" && out.member != "scale" &&
        out.member != "active" && out.member != "localPosition") {
        error = "\"" + text + "\": an object has position, localPosition, rotation, scale and active";
        return false;
    }
    return true;
}

// Null stands alike for a missing scene service, object, component or field, so a caller can keep
// polling a path until its target appears.
nlohmann::json readValue(Scene& scene, const ValuePath& p)
{
    using Json = nlohmann::json;
    switch (p.kind) {
    case ValuePath::Kind::Time:
        if (p.member == "scale")
            return scene.time().timeScale();
        if (p.member == "time")
            return scene.time().time();
        if (p.member == "real")
            return scene.time().realTime();
        // The parser admits four time members, so what remains here is "frame".
        return scene.time().frameCount();
    case ValuePath::Kind::PrefInt:
        return scene.prefs().getInt(p.member);
    case ValuePath::Kind::PrefFloat:
        return scene.prefs().getFloat(p.member);
    case ValuePath::Kind::Scene: {
        const SceneManager* scenes = scene.service<SceneManager>();
        if (!scenes)
            return Json();
        if (p.member == "index")
            return scenes->activeIndex();
        // Folder and last extension go: "levels/Cave.json" reads as "Cave".
        return std::filesystem::path(scenes->activeFile()).stem().string();
    }
    case ValuePath::Kind::ObjectProperty: {
        Object* o = findObject(scene, p.object);
        if (!o)
            return Json();
        if (p.member == "position") {
            Vec3 v = o->position();
            return Json::array({v.x, v.y, v.z});
        }
        if (p.member == "localPosition") {
            Vec3 v = o->localPosition();
            return Json::array({v.x, v.y, v.z});
        }
        // A rotation reads as the single number angleZ gives, not as four quaternion components.
        if (p.member == "rotation")
            return angleZ(o->rotation());
        if (p.member == "scale") {
            Vec3 v = o->localScale();
            return Json::array({v.x, v.y, v.z});
        }
        return o->activeSelf();
    }
    case ValuePath::Kind::ComponentField: {
        Object* o = findObject(scene, p.object);
        Component* c = o ? o->getComponentByTypeName(p.component) : nullptr;
        if (!c)
            return Json();
        const FieldInfo* f = c->typeInfo().field(p.member);
        return f ? f->get(c) : Json();
    }
    }
    // Each kind returns inside the switch, so only a value outside the enumerators gets here.
    return nlohmann::json();
}

bool writeValue(Scene& scene, const ValuePath& p, const nlohmann::json& value, std::string& error)
{
    switch (p.kind) {
    case ValuePath::Kind::Time:
        if (p.member == "scale" && value.is_number()) {
            scene.time().setTimeScale(value.get<float>());
            return true;
        }
        error = "only time.scale can be set, to a number";
        return false;
    case ValuePath::Kind::Scene:
        error = "the scene cannot be set; load it with call";
        return false;
    case ValuePath::Kind::PrefInt:
        // The upper bound needs two comparisons because JSON keeps large positive numbers
        // unsigned. 18446744073709551615 read as int64 becomes -1 and would pass as a small
        // number; compared as uint64 it is refused. 2147483647 is the largest value accepted.
        if (!value.is_number_integer() || value.get<std::int64_t>() < INT32_MIN ||
            (value.is_number_unsigned() ? value.get<std::uint64_t>() > std::uint64_t(INT32_MAX)
                                        : value.get<std::int64_t>() > INT32_MAX)) {
            error = "pref.int expects a whole number in the 32-bit range";
            return false;
        }
        scene.prefs().setInt(p.member, value.get<int>());
        return true;
    case ValuePath::Kind::PrefFloat:
        // JSON text cannot express infinity or NaN, but a json value built in code can hold them.
        if (!value.is_number() || !std::isfinite(value.get<double>())) {
            error = "pref.float expects a finite number";
            return false;
        }
        scene.prefs().setFloat(p.member, value.get<float>());
        return true;
    case ValuePath::Kind::ObjectProperty: {
        Object* o = findObject(scene, p.object);
        if (!o) {
            error = "no object at \"" + p.object + "\"";
            return false;
        }
        RuntimeContext ctx(scene);
        if (p.member == "active") {
            if (!value.is_boolean()) {
                error = "active expects true or false";
                return false;
            }
            o->setActive(value.get<bool>());
            return true;
        }
        Vec3 v = p.member == "position" ? o->position()
                 : p.member == "scale"  ? o->localScale()
                                        : o->localPosition();
        if (p.member == "rotation") {
            Quat q;
            if (!Codec<Quat>::fromJson(value, q, ctx, error))
                return false;
            o->setRotation(q);
            return true;
        }
        // Decoding goes into a copy and the object is set only after it succeeded, so a bad value
        // leaves the object unchanged.
        Vec3 nv = v;
        if (!Codec<Vec3>::fromJson(value, nv, ctx, error))
            return false;
        // Two numbers move an object in the plane and keep its depth: [3, 4] written to an object
        // at z 5 gives (3, 4, 5), whatever the decoder put in z.
        if (value.is_array() && value.size() == 2)
            nv.z = v.z;
        if (p.member == "position")
            o->setPosition(nv);
        else if (p.member == "scale")
            o->setLocalScale(nv);
        else
            o->setLocalPosition(nv);
        return true;
    }
    case ValuePath::Kind::ComponentField: {
        Object* o = findObject(scene, p.object);
        Component* c = o ? o->getComponentByTypeName(p.component) : nullptr;
        if (!c) {
            error = "no component " + p.component + " at \"" + p.object + "\"";
            return false;
        }
        const FieldInfo* f = c->typeInfo().field(p.member);
        if (!f) {
            error = p.component + " has no field \"" + p.member + "\"";
            return false;
        }
        RuntimeContext ctx(scene);
        if (!f->set(c, value, ctx, error))
            return false;
        // set can succeed although a reference inside the value was not found, since resolveObject
        // cannot return a failure; it shows up here.
        if (!ctx.error.empty()) {
            error = ctx.error;
            return false;
        }
        return true;
    }
    }
    return false;
}

// Takes the same parsed form as a component field, with the method's name in member. The method
// runs only after target, name and argument have all been accepted.
bool callMethod(Scene& scene, const ValuePath& p, const std::string* arg, std::string& error)
{
    if (p.kind != ValuePath::Kind::ComponentField) {
        error = "call expects /Object:Component.method";
        return false;
    }
    Object* o = findObject(scene, p.object);
    Component* c = o ? o->getComponentByTypeName(p.component) : nullptr;
    if (!c) {
        error = "no component " + p.component + " at \"" + p.object + "\"";
        return false;
    }
    const MethodInfo* m = c->typeInfo().method(p.member);
    if (!m) {
        error = p.component + " has no method \"" + p.member + "\"";
        return false;
    }
    MethodArg in, out;
    // Without an argument, in stays as default-built, and convertArg decides whether that suits
    // the kind the method takes.
    if (arg)
        in = *arg;
    if (!convertArg(in, m->arg, out)) {
        error = p.component + "." + p.member + " takes " + argKindName(m->arg);
        return false;
    }
    m->invoke(c, out);
    return true;
}

} // namespace eng
