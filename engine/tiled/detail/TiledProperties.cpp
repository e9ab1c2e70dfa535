/*
 * Looks up custom properties by name and turns their values into scene data. A typed getter
 * succeeds on a missing property and keeps the caller's default, while a wrong type goes through
 * wrongType() to fail(), which stores the message in the shared import state and returns false, so
 * reads can be chained with || and stop at the first error. value() resolves refs against the
 * nodes planned so far, so a ref's target must have its node before the call.
 */
#include "engine/tiled/detail/TiledProperties.h"

#include <cmath>

namespace eng::detail {
namespace {

bool isWhole(double v)
{
    // The bound keeps the later casts to int in range: 3.0 passes, while 2.5, NaN and 1e9 itself
    // do not.
    return std::isfinite(v) && v == std::floor(v) && std::abs(v) < 1e9;
}

const char* typeOf(const Json& v)
{
    // Null and arrays also fall through to "an object".
    return v.is_string()    ? "a string"
           : v.is_boolean() ? "true/false"
           : v.is_number()  ? "a number"
                            : "an object";
}

} // namespace

bool PropertyReader::fail(const std::string& where, const std::string& what)
{
    s_.error = where + ": " + what;
    return false;
}

std::string PropertyReader::at(const FlatLayer& l) const
{
    return s_.map.path + ": layer \"" + l.name + "\"";
}

std::string PropertyReader::at(const FlatLayer& l, const TiledObject& o) const
{
    return at(l) + ", object " + std::to_string(o.id);
}

bool PropertyReader::wrongType(const TiledProperty& p, const std::string& where, const char* expected)
{
    return fail(where, "property \"" + p.name + "\": expected " + expected + ", got " + typeOf(p.value));
}

bool PropertyReader::getString(const TiledProperties& props, const char* name, std::string& out,
                               const std::string& where)
{
    const TiledProperty* p = props.find(name);
    if (!p)
        return true;
    if (!p->value.is_string())
        return wrongType(*p, where, "a string");
    out = p->value.get<std::string>();
    return true;
}

bool PropertyReader::getBool(const TiledProperties& props, const char* name, bool& out,
                             const std::string& where)
{
    const TiledProperty* p = props.find(name);
    if (!p)
        return true;
    if (!p->value.is_boolean())
        return wrongType(*p, where, "true or false");
    out = p->value.get<bool>();
    return true;
}

bool PropertyReader::getNumber(const TiledProperties& props, const char* name, double& out,
                               const std::string& where)
{
    const TiledProperty* p = props.find(name);
    if (!p)
        return true;
    if (!p->value.is_number())
        return wrongType(*p, where, "a number");
    out = p->value.get<double>();
    return true;
}

bool PropertyReader::getInt(const TiledProperties& props, const char* name, int& out,
                            const std::string& where)
{
    const TiledProperty* p = props.find(name);
    if (!p)
        return true;
    // The test is on the value and not on how it was written, so 4.0 is read as 4 and 4.5 is an
    // error.
    if (!p->value.is_number() || !isWhole(p->value.get<double>()))
        return wrongType(*p, where, "a whole number");
    out = int(p->value.get<double>());
    return true;
}

bool PropertyReader::value(const TiledProperty& p, const std::string& where, Json& out)
{
    if (p.type == "object") {
        if (!p.value.is_number() || !isWhole(p.value.get<double>()))
            return wrongType(p, where, "an object id");
        const int id = int(p.value.get<double>());
        // Id 0 is a ref to nothing: it becomes null and skips the lookup, which would report an
        // error.
        if (id == 0) {
            out = nullptr;
            return true;
        }
        auto it = s_.idToNode.find(id);
        if (it == s_.idToNode.end())
            return fail(where, "property \"" + p.name + "\": no object with id " + std::to_string(id));
        const MapNode& target = s_.plan.nodes[size_t(it->second)];
        const std::string& name = target.object["name"].get_ref<const std::string&>();
        // Top-level nodes have parent -1, so the index is shifted by one: children of node 4 are
        // in siblings[5]. A path can name only the node registered for that name, so a ref to a
        // second sibling of the same name would reach the wrong object.
        if (s_.siblings[size_t(target.parent + 1)][name] != it->second)
            return fail(where, "property \"" + p.name + "\": object " + std::to_string(id) +
                                   " shares its path " + s_.path(it->second) +
                                   " with an earlier object: give it a name of its own");
        out = s_.path(it->second);
        return true;
    }
    if (p.type == "color" && p.value.is_string()) {
        std::string s = p.value.get<std::string>();
        if (s.empty())
            s = "#00000000";
        else if (s.size() == 9 && s[0] == '#') { // Tiled writes #AARRGGBB
            // "#80ff0000" splits into alpha "80" and rgb "ff0000" and becomes "#ff000080"; a
            // "#rrggbb" value passes unchanged.
            const std::string rgb = s.substr(3), alpha = s.substr(1, 2);
            s = "#" + rgb + alpha;
        }
        out = s;
        return true;
    }
    if (p.type == "file" && p.value.is_string()) {
        const std::string& s = p.value.get_ref<const std::string&>();
        out = s.empty() ? s : tiledRelativePath(s_.map.path, s);
        return true;
    }
    // Other types, and colour or file values that are not strings, are copied as they are.
    out = p.value;
    return true;
}

} // namespace eng::detail
