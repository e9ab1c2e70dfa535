/*
 * Stores, checks and runs the bindings that connect a UI event to reflected methods. Loading
 * parses each binding, then checks its method and argument once the target object is resolved, so
 * mistakes in the data show up as load errors. Invoking looks the methods up again by name and
 * converts the argument for each call; what fails at that point is logged and skipped. Saving and
 * copying work on the same binding list and leave code listeners out.
 */
#include "engine/ui/UiEvent.h"

#include "engine/core/Log.h"

namespace eng {
namespace {

// An empty argument matches none of the types and becomes JSON null.
Json argToJson(const MethodArg& a)
{
    if (auto* b = std::get_if<bool>(&a))
        return *b;
    if (auto* i = std::get_if<int>(&a))
        return *i;
    if (auto* f = std::get_if<float>(&a))
        return *f;
    if (auto* s = std::get_if<std::string>(&a))
        return *s;
    return nullptr;
}

// Integers and floats stay apart: 1 is stored as an int, 1.0 as a float. For null, arrays and
// objects the result is false and `out` keeps its value.
bool argFromJson(const Json& j, MethodArg& out)
{
    if (j.is_boolean())
        out = j.get<bool>();
    else if (j.is_number_integer())
        out = int(j.get<int64_t>());
    else if (j.is_number_float())
        out = j.get<float>();
    else if (j.is_string())
        out = j.get<std::string>();
    else
        return false;
    return true;
}

std::string argText(const MethodArg& a)
{
    return argToJson(a).dump();
}

// A typical value of an event's kind, to check that a method can take it.
MethodArg sampleOf(ArgKind kind)
{
    // None yields the empty value, which is also what `invoke` passes by default.
    switch (kind) {
    case ArgKind::Bool:
        return false;
    case ArgKind::Int:
        return 0;
    case ArgKind::Float:
        return 0.5f;
    case ArgKind::String:
        return std::string("text");
    case ArgKind::None:
        break;
    }
    return std::monostate{};
}

// Checks that `info` can be called by `b` from an event of `valueKind`.
bool checkCall(const UiBinding& b, const TypeInfo& info, ArgKind valueKind, std::string& err)
{
    const MethodInfo* m = info.method(b.method);
    if (!m) {
        err = info.name + " has no method \"" + b.method + "\"";
        return false;
    }
    MethodArg converted;
    // A fixed argument replaces the event's value, so it alone has to convert. Without one, the
    // event's kind must equal the method's or its sample must convert; a method that takes nothing
    // fits any event.
    if (b.hasArg) {
        if (!convertArg(b.arg, m->arg, converted)) {
            err = info.name + "." + b.method + " takes " + argKindName(m->arg) + ", not " + argText(b.arg);
            return false;
        }
    } else if (m->arg != ArgKind::None &&
               !(valueKind == m->arg || convertArg(sampleOf(valueKind), m->arg, converted))) {
        err = info.name + "." + b.method + " takes " + argKindName(m->arg) + ": give it an \"arg\"";
        return false;
    }
    return true;
}

// Converts again at call time, because `invoke` accepts any value and not just the kind checked at
// load. A failed conversion drops this call with a warning, and the other bindings still run.
void call(const UiBinding& b, Component& c, const MethodInfo& m, const MethodArg& value)
{
    MethodArg arg;
    const MethodArg& given = b.hasArg ? b.arg : value;
    if (!convertArg(given, m.arg, arg)) {
        Log::warning(c.object().path() + ": " + c.typeInfo().name + "." + m.name + " takes " +
                     argKindName(m.arg) + ", not " + argText(given));
        return;
    }
    m.invoke(&c, arg);
}

} // namespace

void UiEvent::invoke(const MethodArg& value) const
{
    for (size_t i = 0; i < bindings.size(); ++i) {
        const UiBinding& b = bindings[i];
        Object* o = b.target.get();
        // The reference is empty once its target no longer exists; the path as written in the data
        // is then all that is left to name it.
        if (!o) {
            Log::warning("UI event: the target \"" + b.targetPath + "\" of " + b.method + " is gone");
            continue;
        }
        if (!b.component.empty()) {
            Component* c = o->getComponentByTypeName(b.component);
            // The lookup is by name on each call, so a component missing from the target ends in
            // the warning below.
            const MethodInfo* m = c ? c->typeInfo().method(b.method) : nullptr;
            if (m)
                call(b, *c, *m, value);
            else
                Log::warning("UI event: " + o->path() + " has no " + b.component + "." + b.method);
            continue;
        }
        // Components without the method are passed over silently here; bindingsFromJson has
        // already refused a target where none has it.
        for (int k = 0; k < o->componentCount(); ++k) {
            Component* c = o->component(k);
            if (const MethodInfo* m = c->typeInfo().method(b.method))
                call(b, *c, *m, value);
        }
    }
    for (size_t i = 0; i < listeners_.size(); ++i)
        listeners_[i](value);
}

namespace detail {

Json bindingsToJson(const UiEvent& e)
{
    Json out = Json::array();
    for (const UiBinding& b : e.bindings) {
        Json j = Json::object();
        Object* o = b.target.get();
        // The live path is preferred, so a target renamed or moved since loading is saved where it
        // is now. The written path stands in when the target is gone.
        j["target"] = o ? o->path() : b.targetPath;
        if (!b.component.empty())
            j["component"] = b.component;
        j["method"] = b.method;
        if (b.hasArg)
            j["arg"] = argToJson(b.arg);
        out.push_back(std::move(j));
    }
    return out;
}

// Works in two steps: the JSON shape is checked here, the target and its method in the callback
// given to `ctx`. Returning true therefore means that the JSON was well formed, while binding
// errors are reported through the callback's own error string. On failure `e` may already hold
// some of the new bindings.
bool bindingsFromJson(const Json& j, UiEvent& e, ArgKind valueKind, LoadContext& ctx, std::string& err)
{
    if (!j.is_array()) {
        err = "expected an array of { \"target\", \"method\" }, got " + describeJson(j);
        return false;
    }
    e.bindings.clear();
    e.bindings.resize(j.size()); // addresses stay put until the targets are resolved
    for (size_t i = 0; i < j.size(); ++i) {
        const Json& bj = j[i];
        UiBinding& b = e.bindings[i];
        std::string at = "[";
        at += std::to_string(i);
        at += "]: ";
        if (!bj.is_object() || !bj.contains("target") || !bj["target"].is_string() ||
            !bj.contains("method") || !bj["method"].is_string()) {
            err = at + "expected { \"target\": PATH, \"method\": NAME }, got " + describeJson(bj);
            return false;
        }
        // Unknown keys are errors, so a misspelt "arg" cannot quietly turn into a call with the
        // event's value.
        for (auto it = bj.begin(); it != bj.end(); ++it)
            if (it.key() != "target" && it.key() != "method" && it.key() != "component" &&
                it.key() != "arg") {
                err = at + "unknown key \"" + it.key() + "\" (expected target, component, method, arg)";
                return false;
            }
        b.targetPath = bj["target"].get<std::string>();
        b.method = bj["method"].get<std::string>();
        if (auto c = bj.find("component"); c != bj.end()) {
            if (!c->is_string()) {
                err = at + "component: expected a type name, got " + describeJson(*c);
                return false;
            }
            b.component = c->get<std::string>();
        }
        // A null "arg" counts as absent, so the event's own value is passed.
        if (auto a = bj.find("arg"); a != bj.end() && !a->is_null()) {
            if (!argFromJson(*a, b.arg)) {
                err = at + "arg: expected a bool, number or string, got " + describeJson(*a);
                return false;
            }
            b.hasArg = true;
        }
        UiBinding* target = &b;
        // Everything is captured by value, because the locals may be gone when the callback runs.
        // `target` points into e.bindings, so the vector must not be resized or replaced before
        // then.
        ctx.resolveObject(b.targetPath, [target, valueKind, at](Object* o, std::string& e2) {
            target->target = o;
            if (!target->component.empty()) {
                Component* c = o->getComponentByTypeName(target->component);
                if (!c) {
                    e2 = at + o->path() + " has no component " + target->component;
                    return false;
                }
                if (!checkCall(*target, c->typeInfo(), valueKind, e2)) {
                    e2 = at + o->path() + ": " + e2;
                    return false;
                }
                return true;
            }
            // With no component named, `invoke` will call every component that has the method, so
            // each of them must accept the argument: one mismatch fails the load even if another
            // component would fit.
            bool found = false;
            for (int k = 0; k < o->componentCount(); ++k) {
                const TypeInfo& info = o->component(k)->typeInfo();
                if (!info.method(target->method))
                    continue;
                found = true;
                if (!checkCall(*target, info, valueKind, e2)) {
                    e2 = at + o->path() + ": " + e2;
                    return false;
                }
            }
            if (!found)
                e2 = at + o->path() + " has no component with a method \"" + target->method + "\"";
            return found;
        });
    }
    return true;
}

// Targets go through `ctx.remap`, which lets the context point a copied binding at the copy of its
// target. Empty targets and the written paths are taken over unchanged.
void copyBindings(UiEvent& dst, const UiEvent& src, CopyContext& ctx)
{
    dst.bindings = src.bindings;
    for (UiBinding& b : dst.bindings)
        if (Object* o = b.target.get())
            b.target = ctx.remap(o);
}

} // namespace detail
} // namespace eng
