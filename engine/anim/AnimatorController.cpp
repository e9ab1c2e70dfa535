#include "engine/anim/AnimatorController.h"

#include "engine/anim/detail/JsonRead.h"
#include "engine/assets/AssetDatabase.h"

namespace eng {

using namespace animdata;

namespace {
// Stands for every state in a transition's "from", so no state may bear this name.
constexpr std::string_view kAnyStateName = "AnyState";
}

// Gives the same words the file uses for "type", so messages match what the author of the file
// wrote. "?" is reached only by a value outside the enum.
const char* animParamTypeName(AnimParamType type)
{
    switch (type) {
    case AnimParamType::Bool:
        return "bool";
    case AnimParamType::Float:
        return "float";
    case AnimParamType::Int:
        return "int";
    case AnimParamType::Trigger:
        return "trigger";
    }
    return "?";
}

// The match is exact, case included. The parser refuses duplicate names, so in a parsed controller
// the first match is the only one.
int AnimatorController::paramIndex(std::string_view name) const
{
    for (size_t i = 0; i < params.size(); ++i)
        if (params[i].name == name)
            return int(i);
    return -1;
}

int AnimatorController::stateIndex(std::string_view name) const
{
    for (size_t i = 0; i < states.size(); ++i)
        if (states[i].name == name)
            return int(i);
    return -1;
}

namespace {

// Fills `p` from one entry and leaves storing it to the caller, so the duplicate check sees just
// the earlier parameters. `p.name` is set early so that the caller can name the parameter when a
// later field fails.
bool parseParam(const Json& j, AnimatorController& c, AnimParam& p, std::string& err)
{
    if (!j.is_object()) {
        err = "expected an object, got " + describe(j);
        return false;
    }
    std::string type;
    if (!checkKeys(j, {"name", "type", "default"}, err) || !requireString(j, "name", p.name, err) ||
        !requireString(j, "type", type, err))
        return false;
    if (c.paramIndex(p.name) >= 0) {
        err = "name: a second parameter named \"" + p.name + "\"";
        return false;
    }
    auto d = j.find("default");
    const bool hasDefault = d != j.end();
    if (type == "bool" || type == "trigger") {
        p.type = type == "bool" ? AnimParamType::Bool : AnimParamType::Trigger;
        // A trigger with a default is refused outright, so `readBool` below finds no such key for
        // it and `p.b` stays false.
        if (hasDefault && p.type == AnimParamType::Trigger) {
            err = "default: a trigger starts unset";
            return false;
        }
        return readBool(j, "default", p.b, err);
    }
    if (type == "float") {
        p.type = AnimParamType::Float;
        return readNumber(j, "default", p.f, err);
    }
    if (type == "int") {
        p.type = AnimParamType::Int;
        // The test is on the JSON type, not the value: 2 is accepted, 2.0 is not.
        if (hasDefault && !d->is_number_integer()) {
            err = "default: expected a whole number, got " + describe(*d);
            return false;
        }
        p.i = hasDefault ? d->get<int>() : 0;
        return true;
    }
    err = "type: expected \"bool\", \"float\", \"int\" or \"trigger\", got " + describe(j["type"]);
    return false;
}

// Resolves the parameter first, because its type decides which operators are allowed and which of
// `b`, `f` and `i` receives the operand. `Animator::conditionsHold` relies on this pairing and
// does not check it again.
bool parseCondition(const Json& j, const AnimatorController& c, AnimCondition& cond, std::string& err)
{
    if (!j.is_object()) {
        err = "expected an object, got " + describe(j);
        return false;
    }
    std::string name;
    if (!checkKeys(j, {"param", "equals", "notEquals", "greater", "less"}, err) ||
        !requireString(j, "param", name, err))
        return false;
    cond.param = c.paramIndex(name);
    if (cond.param < 0) {
        err = "param: no parameter named \"" + name + "\"";
        return false;
    }
    const AnimParam& p = c.params[size_t(cond.param)];
    const char* opName = nullptr;
    int ops = 0;
    for (const char* k : {"equals", "notEquals", "greater", "less"})
        if (j.contains(k)) {
            opName = k;
            ++ops;
        }
    // After this check `opName` is either null or the one operator given. The cases below test
    // `ops` before they use it, since a string or view must not be built from a null pointer.
    if (ops > 1) {
        err = "a condition tests one thing: use one of \"equals\", \"notEquals\", \"greater\", \"less\"";
        return false;
    }
    const std::string what =
        "\"" + name + "\" is " + (p.type == AnimParamType::Int ? "an " : "a ") + animParamTypeName(p.type);
    switch (p.type) {
    case AnimParamType::Trigger:
        if (ops != 0) {
            err = std::string(opName) + ": " + what + ": its condition is that it is set (no operator)";
            return false;
        }
        cond.op = AnimCondition::Op::TriggerSet;
        return true;
    case AnimParamType::Bool:
        if (ops == 0 || std::string_view(opName) != "equals") {
            err = what + ": expected \"equals\": true or false";
            return false;
        }
        cond.op = AnimCondition::Op::Equals;
        return readBool(j, "equals", cond.b, err);
    case AnimParamType::Float: {
        // Equality is not offered for floats, so `conditionsHold` has no float case for `Equals`
        // or `NotEquals`.
        if (ops == 0 || (std::string_view(opName) != "greater" && std::string_view(opName) != "less")) {
            err = what + ": expected \"greater\" or \"less\" and a number";
            return false;
        }
        cond.op =
            std::string_view(opName) == "greater" ? AnimCondition::Op::Greater : AnimCondition::Op::Less;
        return readNumber(j, opName, cond.f, err);
    }
    case AnimParamType::Int: {
        if (ops == 0) {
            err = what + ": expected \"equals\", \"notEquals\", \"greater\" or \"less\" and a whole number";
            return false;
        }
        // The key is known to exist, since `opName` was set from a successful `contains`; a const
        // lookup with `[]` requires that.
        const Json& v = j[opName];
        if (!v.is_number_integer()) {
            err = std::string(opName) + ": expected a whole number, got " + describe(v);
            return false;
        }
        cond.i = v.get<int>();
        const std::string_view op = opName;
        cond.op = op == "equals"      ? AnimCondition::Op::Equals
                  : op == "notEquals" ? AnimCondition::Op::NotEquals
                  : op == "greater"   ? AnimCondition::Op::Greater
                                      : AnimCondition::Op::Less;
        return true;
    }
    }
    return false;
}

// `wholeLine` is set when `err` is already a complete message (an inline clip's, which names the state).
bool parseState(const Json& j, const std::string& file, AssetDatabase& db, AnimatorController& c,
                AnimState& s, std::string& err, bool& wholeLine)
{
    if (!j.is_object()) {
        err = "expected an object, got " + describe(j);
        return false;
    }
    if (!checkKeys(j, {"name", "clip", "speed", "behaviours"}, err) || !requireString(j, "name", s.name, err))
        return false;
    if (s.name == kAnyStateName) {
        err = "name: \"AnyState\" is reserved for transitions from any state";
        return false;
    }
    if (c.stateIndex(s.name) >= 0) {
        err = "name: a second state named \"" + s.name + "\"";
        return false;
    }
    if (!readNumber(j, "speed", s.speed, err))
        return false;
    if (!(s.speed >= 0)) {
        err = "speed: expected 0 or more, got " + describe(j["speed"]);
        return false;
    }
    if (auto b = j.find("behaviours"); b != j.end()) {
        if (!b->is_array()) {
            err = "behaviours: expected an array of component type names, got " + describe(*b);
            return false;
        }
        for (const Json& name : *b) {
            if (!name.is_string() || name.get<std::string>().empty()) {
                err = "behaviours: expected a component type name, got " + describe(name);
                return false;
            }
            s.behaviours.push_back(name.get<std::string>());
        }
    }
    auto clip = j.find("clip");
    if (clip == j.end() || clip->is_null())
        return true;
    if (clip->is_string()) {
        std::string clipError;
        Asset<AnimationClip> a = db.load<AnimationClip>(clip->get<std::string>(), clipError);
        if (!a) {
            err = "clip: " + clipError;
            return false;
        }
        s.clip = a.shared();
        return true;
    }
    if (clip->is_object()) {
        auto inlineClip = std::make_shared<AnimationClip>();
        if (!parseAnimationClip(*clip, file + ": state \"" + s.name + "\": clip", false, *inlineClip, err)) {
            wholeLine = true;
            return false;
        }
        s.clip = inlineClip;
        return true;
    }
    err = "clip: expected a clip file's path or a clip object, got " + describe(*clip);
    return false;
}

bool parseTransition(const Json& j, AnimatorController& c, AnimTransition& t, std::string& label,
                     std::string& err)
{
    if (!j.is_object()) {
        err = "expected an object, got " + describe(j);
        return false;
    }
    std::string from, to;
    // A first, lenient read just for the label, with its results ignored; the strict checks
    // follow. An entry with only "from": "Idle" is thus reported as "Idle -> ?".
    readString(j, "from", from, err);
    readString(j, "to", to, err);
    label = (from.empty() ? "?" : from) + " -> " + (to.empty() ? "?" : to);
    if (!checkKeys(j, {"from", "to", "conditions", "exitTime", "canReenter"}, err) ||
        !requireString(j, "from", from, err) || !requireString(j, "to", to, err))
        return false;
    // Must be tested before the lookup: `kAnyState` is -1, the same value `stateIndex` gives for
    // an unknown name, so a misspelt state would otherwise pass as "AnyState".
    if (from == kAnyStateName) {
        t.from = AnimTransition::kAnyState;
    } else if ((t.from = c.stateIndex(from)) < 0) {
        err = "from: no state named \"" + from + "\" (or \"AnyState\")";
        return false;
    }
    // "AnyState" is refused here without a test of its own, as no state can have that name.
    if ((t.to = c.stateIndex(to)) < 0) {
        err = "to: no state named \"" + to + "\"";
        return false;
    }
    // 0 is a real exit time, reached on entry, so `hasExitTime` records presence separately.
    // Values above 1 are allowed: 2.5 waits for the middle of the third pass, and a state without
    // a loop gets there too because its clock runs on past the end.
    if (auto e = j.find("exitTime"); e != j.end()) {
        if (!e->is_number() || e->get<float>() < 0) {
            err = "exitTime: expected a normalised time of 0 or more, got " + describe(*e);
            return false;
        }
        t.hasExitTime = true;
        t.exitTime = e->get<float>();
    }
    if (!readBool(j, "canReenter", t.canReenter, err))
        return false;
    // `pickTransition` consults the flag for AnyState transitions alone. An ordinary transition
    // from a state to itself needs no permission.
    if (t.canReenter && t.from != AnimTransition::kAnyState) {
        err = "canReenter: only for transitions from \"AnyState\"";
        return false;
    }
    auto conds = j.find("conditions");
    // With no conditions the exit time alone decides, and without that either the transition is
    // taken the first time it is reached in the search.
    if (conds == j.end())
        return true;
    if (!conds->is_array()) {
        err = "conditions: expected an array, got " + describe(*conds);
        return false;
    }
    for (size_t i = 0; i < conds->size(); ++i) {
        AnimCondition cond;
        if (!parseCondition((*conds)[i], c, cond, err)) {
            // Nested messages grow from the inside out, for example "conditions[0]: param: no
            // parameter named ...".
            err = "conditions[" + std::to_string(i) + "]: " + err;
            return false;
        }
        t.conditions.push_back(cond);
    }
    return true;
}

} // namespace

// Starts by resetting `out` and fills it as it goes, so after a false return it may hold part of a
// controller and must not be used.
bool parseAnimatorController(const Json& doc, const std::string& file, AssetDatabase& db,
                             AnimatorController& out, std::string& error)
{
    // Returns false in every case, so a caller can report and leave in one statement.
    auto fail = [&](const std::string& where, const std::string& what) {
        error = file + ": " + (where.empty() ? "" : where + ": ") + what;
        return false;
    };
    std::string err;
    out = AnimatorController{};
    out.path = file;
    if (!doc.is_object())
        return fail("", "expected an object, got " + describe(doc));
    if (!checkVersion(doc, err) ||
        !checkKeys(doc, {"version", "parameters", "defaultState", "states", "transitions"}, err))
        return fail("", err);

    if (auto ps = doc.find("parameters"); ps != doc.end()) {
        if (!ps->is_array())
            return fail("", "parameters: expected an array, got " + describe(*ps));
        for (size_t i = 0; i < ps->size(); ++i) {
            AnimParam p;
            if (!parseParam((*ps)[i], out, p, err))
                return fail(
                    "parameter " + std::to_string(i) + (p.name.empty() ? "" : " (\"" + p.name + "\")"), err);
            out.params.push_back(std::move(p));
        }
    }

    auto ss = doc.find("states");
    // At least one state is required because `defaultState` starts at 0 and the animator enters
    // that index without checking it.
    if (ss == doc.end() || !ss->is_array() || ss->empty())
        return fail("", "states: expected an array of at least one state, got " +
                            (ss == doc.end() ? std::string("nothing") : describe(*ss)));
    for (size_t i = 0; i < ss->size(); ++i) {
        AnimState s;
        bool wholeLine = false;
        if (!parseState((*ss)[i], file, db, out, s, err, wholeLine)) {
            if (wholeLine) {
                error = err;
                return false;
            }
            return fail(s.name.empty() ? "state " + std::to_string(i) : "state \"" + s.name + "\"", err);
        }
        out.states.push_back(std::move(s));
    }

    std::string def;
    if (!readString(doc, "defaultState", def, err))
        return fail("", err);
    // An absent or empty name keeps index 0, the first state.
    if (!def.empty() && (out.defaultState = out.stateIndex(def)) < 0)
        return fail("", "defaultState: no state named \"" + def + "\"");

    if (auto ts = doc.find("transitions"); ts != doc.end()) {
        if (!ts->is_array())
            return fail("", "transitions: expected an array, got " + describe(*ts));
        for (size_t i = 0; i < ts->size(); ++i) {
            AnimTransition t;
            std::string label;
            if (!parseTransition((*ts)[i], out, t, label, err))
                return fail("transition " + std::to_string(i) + (label.empty() ? "" : " (" + label + ")"),
                            err);
            // Taken before the push, so it is the place the transition is about to get: the third
            // one in the file has index 2. Indices stay valid when the vector grows, where
            // pointers would not, and appending them in file order gives the priority
            // `pickTransition` follows.
            const int index = int(out.transitions.size());
            if (t.from == AnimTransition::kAnyState)
                out.anyStateTransitions.push_back(index);
            else
                out.states[size_t(t.from)].transitions.push_back(index);
            out.transitions.push_back(std::move(t));
        }
    }
    return true;
}

// Returns null with `error` set when reading or parsing fails; a partly filled controller is
// discarded here and does not reach the caller.
std::shared_ptr<AnimatorController> loadAnimatorController(AssetDatabase& db, const std::string& path,
                                                           std::string& error)
{
    Json doc;
    if (!db.readJson(path, doc, error))
        return nullptr;
    auto c = std::make_shared<AnimatorController>();
    if (!parseAnimatorController(doc, path, db, *c, error))
        return nullptr;
    return c;
}

} // namespace eng
