/*
 * Turns the physics settings JSON into a PhysicsSettings and looks up materials by name. Loading
 * reads the text, parses it and hands the document to parsePhysicsSettings, which checks the
 * version, reads the layers and then goes through the other keys. A Reader checks each value and
 * writes the one error line; the first failure ends the parse. Values are collected in a local
 * copy, so the caller's settings change only when the whole document is accepted.
 */
#include "engine/physics/PhysicsSettings.h"

#include "engine/assets/AssetDatabase.h"

#include <cmath>
#include <set>

namespace eng {
namespace {

using Json = nlohmann::json;

// Keeps error lines short: a dump of 41 characters or more is cut to 37 plus three dots, 40 in
// all.
std::string shown(const Json& j)
{
    std::string s = j.dump();
    return s.size() > 40 ? s.substr(0, 37) + "..." : s;
}

// Holds references to the file name and the error string, so both must outlive it. Its methods may
// leave `out` partly written when they return false; the caller has to discard it then.
class Reader {
public:
    Reader(const std::string& file, std::string& error) : file_(file), error_(error) {}

    // Returns false in each case, so that a check can report and leave in one statement.
    bool fail(const std::string& where, const std::string& what)
    {
        error_ = file_ + ": " + where + ": " + what;
        return false;
    }

    bool number(const Json& j, const std::string& where, float& out)
    {
        if (!j.is_number() || !std::isfinite(j.get<double>()))
            return fail(where, "expected a number, got " + shown(j));
        out = j.get<float>();
        return true;
    }

    bool iterations(const Json& j, const std::string& where, int& out)
    {
        // A number with a decimal point, such as 8.0, is refused. The range is checked on 64 bits
        // before narrowing to int, so 4294967297 is an error instead of wrapping to 1.
        if (!j.is_number_integer() || j.get<int64_t>() < 1 || j.get<int64_t>() > 100)
            return fail(where, "expected a whole number from 1 to 100, got " + shown(j));
        out = j.get<int>();
        return true;
    }

    bool vec2(const Json& j, const std::string& where, Vec2& out)
    {
        // Element types are checked here so that the message shows the whole array; number() then
        // checks that each value is finite.
        if (!j.is_array() || j.size() != 2 || !j[0].is_number() || !j[1].is_number())
            return fail(where, "expected [x, y], got " + shown(j));
        return number(j[0], where, out.x) && number(j[1], where, out.y);
    }

    // Keys that are absent leave `out` as the caller set it up: { "friction": 0 } keeps the
    // bounciness it came with.
    bool material(const Json& j, const std::string& where, PhysicsMaterial& out)
    {
        if (!j.is_object())
            return fail(where, "expected { \"friction\": f, \"bounciness\": b }, got " + shown(j));
        for (auto it = j.begin(); it != j.end(); ++it) {
            float* target = it.key() == "friction"     ? &out.friction
                            : it.key() == "bounciness" ? &out.bounciness
                                                       : nullptr;
            if (!target)
                return fail(where, "unknown key \"" + it.key() + "\" (expected friction, bounciness)");
            if (!number(it.value(), where + "." + it.key(), *target))
                return false;
            if (*target < 0)
                return fail(where + "." + it.key(), "expected 0 or more, got " + shown(it.value()));
        }
        return true;
    }

    bool layers(const Json& j, PhysicsSettings& out)
    {
        if (!j.is_object())
            return fail("layers", "expected { \"index\": \"name\", ... }, got " + shown(j));
        // A "layers" object replaces the built-in names as a whole: "Water" is gone unless the
        // file lists it.
        out.layerNames.fill(std::string());
        std::set<std::string> seen;
        for (auto it = j.begin(); it != j.end(); ++it) {
            const std::string where = "layers.\"" + it.key() + "\"";
            int index = -1;
            const std::string& k = it.key();
            // At most two digits and nothing else, so stoi can neither throw nor overflow.
            if (!k.empty() && k.size() <= 2 && k.find_first_not_of("0123456789") == std::string::npos)
                index = std::stoi(k);
            // A leading zero is refused because "8" and "08" would name the same layer; "0" itself
            // is one character and passes.
            if (index < 0 || index >= LayerTable::kCount || (k.size() == 2 && k[0] == '0'))
                return fail(where, "expected a layer index from 0 to 31");
            if (!it.value().is_string() || it.value().get<std::string>().empty())
                return fail(where, "expected a layer name, got " + shown(it.value()));
            const std::string name = it.value().get<std::string>();
            // Names must be unique because the collision pairs find a layer by its name.
            if (!seen.insert(name).second)
                return fail(where, "the layer name \"" + name + "\" is used twice");
            out.layerNames[size_t(index)] = name;
        }
        return true;
    }

    // Gives -1 for an unknown name. Unnamed layers are skipped, so "" in a pair is an error and
    // does not match the first unnamed one.
    int layerIndex(const PhysicsSettings& s, const std::string& name)
    {
        for (int i = 0; i < LayerTable::kCount; ++i)
            if (!s.layerNames[size_t(i)].empty() && s.layerNames[size_t(i)] == name)
                return i;
        return -1;
    }

    // Needs the layer names in `out` to be final, as pairs are turned into indices here.
    bool ignored(const Json& j, PhysicsSettings& out)
    {
        if (!j.is_array())
            return fail("ignoreCollisions",
                        "expected an array of [\"LayerA\", \"LayerB\"] pairs, got " + shown(j));
        for (size_t i = 0; i < j.size(); ++i) {
            const std::string where = "ignoreCollisions[" + std::to_string(i) + "]";
            const Json& pair = j[i];
            if (!pair.is_array() || pair.size() != 2 || !pair[0].is_string() || !pair[1].is_string())
                return fail(where, "expected [\"LayerA\", \"LayerB\"], got " + shown(pair));
            int ab[2];
            for (int k = 0; k < 2; ++k) {
                ab[k] = layerIndex(out, pair[size_t(k)].get<std::string>());
                if (ab[k] < 0)
                    return fail(where, "unknown layer " + shown(pair[size_t(k)]) + " (not in \"layers\")");
            }
            // Both directions are cleared to keep the masks symmetric. With Player on 8 and Bullet
            // on 9, mask 8 loses bit 9 and mask 9 loses bit 8. A pair naming one layer twice stops
            // that layer from touching itself.
            out.collisionMasks[size_t(ab[0])] &= ~(1u << ab[1]);
            out.collisionMasks[size_t(ab[1])] &= ~(1u << ab[0]);
        }
        return true;
    }

private:
    const std::string& file_;
    std::string& error_;
};

} // namespace

// The reference points into these settings, so it must not be kept past a change of them. `known`
// is false only for a name that is not in the table; "" counts as known.
const PhysicsMaterial& PhysicsSettings::material(std::string_view name, bool* known) const
{
    if (known)
        *known = true;
    if (name.empty())
        return defaultMaterial;
    // The map's std::less<> comparator allows a lookup by string_view without building a string.
    auto it = materials.find(name);
    if (it != materials.end())
        return it->second;
    if (known)
        *known = false;
    return defaultMaterial;
}

bool parsePhysicsSettings(const Json& doc, const std::string& file, PhysicsSettings& out, std::string& error)
{
    Reader r(file, error);
    if (!doc.is_object())
        return r.fail("top level", "expected an object, got " + shown(doc));
    auto version = doc.find("version");
    if (version == doc.end())
        return r.fail("version", "missing (expected " + std::to_string(PhysicsSettings::kVersion) + ")");
    if (!version->is_number_integer() || version->get<int64_t>() != PhysicsSettings::kVersion)
        return r.fail("version",
                      "expected " + std::to_string(PhysicsSettings::kVersion) + ", got " + shown(*version));

    // Starts from the defaults, not from what `out` holds, so settings from an earlier load are
    // not mixed in.
    PhysicsSettings s;
    // Layers first: the collision pairs name them.
    if (auto it = doc.find("layers"); it != doc.end() && !r.layers(*it, s))
        return false;
    for (auto it = doc.begin(); it != doc.end(); ++it) {
        const std::string& key = it.key();
        const Json& v = it.value();
        bool ok = true;
        if (key == "version" || key == "layers")
            continue;
        if (key == "gravity")
            ok = r.vec2(v, key, s.gravity);
        else if (key == "velocityIterations")
            ok = r.iterations(v, key, s.velocityIterations);
        else if (key == "positionIterations")
            ok = r.iterations(v, key, s.positionIterations);
        else if (key == "ignoreCollisions")
            ok = r.ignored(v, s);
        else if (key == "defaultMaterial")
            ok = r.material(v, key, s.defaultMaterial);
        else if (key == "materials") {
            if (!v.is_object())
                return r.fail(key,
                              "expected { \"Name\": { \"friction\": f, \"bounciness\": b }, ... }, got " +
                                  shown(v));
            // A failed material ends this loop through `ok`; the entry just stored goes away with
            // `s`.
            for (auto m = v.begin(); m != v.end() && ok; ++m) {
                if (m.key().empty())
                    return r.fail(key, "a material needs a name");
                // Each material starts from the built-in 0.4 and 0, not from the file's
                // "defaultMaterial": with a default bounciness of 0.5, a material that gives only
                // friction still has 0.
                PhysicsMaterial mat;
                ok = r.material(m.value(), key + "." + m.key(), mat);
                s.materials[m.key()] = mat;
            }
        } else {
            // Unknown keys are errors, so a misspelt setting is reported and does not silently
            // keep its default.
            return r.fail(key,
                          "unknown key (expected version, gravity, velocityIterations, positionIterations, "
                          "layers, ignoreCollisions, defaultMaterial, materials)");
        }
        if (!ok)
            return false;
    }
    out = std::move(s);
    return true;
}

bool loadPhysicsSettings(AssetDatabase& assets, const std::string& file, PhysicsSettings& out,
                         std::string& error)
{
    std::string text;
    // readText is handed `error` itself, so nothing is added to it here.
    if (!assets.readText(file, text, error))
        return false;
    Json doc;
    // The JSON library reports bad syntax by throwing; it is turned into the false and error line
    // that callers expect.
    try {
        doc = Json::parse(text);
    } catch (const Json::exception& e) {
        error = file + ": not valid JSON (" + std::string(e.what()) + ")";
        return false;
    }
    return parsePhysicsSettings(doc, file, out, error);
}

} // namespace eng
