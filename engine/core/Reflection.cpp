/*
 * Looks up fields, methods and component types by name, and turns loosely typed input (JSON or a
 * method argument) into typed values. The converters share one contract: they return true and
 * write the output, or return false and leave it as it was, with a reason in `err` when the input
 * is JSON. Those reasons quote the bad value through describeJson, which keeps the quote to 40
 * characters. splitRefPath takes apart the `object:Type` form that componentPath puts together.
 */
#include "engine/core/Reflection.h"

#include <cmath>
#include <limits>

#include "engine/core/Codec.h"

#include <cstdio>

namespace eng {

// A linear scan with an exact, case-sensitive match. The result points into `fields`, so it lasts
// only until that vector changes; an unknown name gives null.
const FieldInfo* TypeInfo::field(std::string_view n) const
{
    for (const FieldInfo& f : fields)
        if (f.name == n)
            return &f;
    return nullptr;
}

const MethodInfo* TypeInfo::method(std::string_view n) const
{
    for (const MethodInfo& m : methods)
        if (m.name == n)
            return &m;
    return nullptr;
}

const TypeInfo* TypeRegistry::find(std::string_view name) const
{
    // The map compares with std::less<>, so a string_view is looked up without building a
    // std::string.
    auto it = byName_.find(name);
    return it == byName_.end() ? nullptr : it->second;
}

const char* argKindName(ArgKind kind)
{
    switch (kind) {
    case ArgKind::None:
        return "no argument";
    case ArgKind::Bool:
        return "a bool";
    case ArgKind::Int:
        return "an int";
    case ArgKind::Float:
        return "a float";
    case ArgKind::String:
        return "a string";
    }
    return "?";
}

// Each kind tries its own type first and then the conversions it accepts. ArgKind::None drops
// whatever was passed, so it cannot fail.
bool convertArg(const MethodArg& in, ArgKind kind, MethodArg& out)
{
    switch (kind) {
    case ArgKind::None:
        out = std::monostate{};
        return true;
    case ArgKind::Bool:
        if (auto* b = std::get_if<bool>(&in)) {
            out = *b;
            return true;
        }
        if (auto* i = std::get_if<int>(&in)) {
            out = *i != 0;
            return true;
        }
        if (auto* s = std::get_if<std::string>(&in); s && (*s == "true" || *s == "false")) {
            out = *s == "true";
            return true;
        }
        return false;
    case ArgKind::Int:
        if (auto* i = std::get_if<int>(&in)) {
            out = *i;
            return true;
        }
        // Only a float without a fraction fits: 2.0 becomes 2, while 2.5 is cut to 2, compares
        // unequal and is refused.
        if (auto* f = std::get_if<float>(&in); f && float(int(*f)) == *f) {
            out = int(*f);
            return true;
        }
        if (auto* s = std::get_if<std::string>(&in)) {
            char* end = nullptr;
            long v = std::strtol(s->c_str(), &end, 10);
            // strtol stops at the first character it cannot use, so a zero at `end` means the
            // whole text was read: "12" passes, "12x" does not. An empty string also stops at its
            // terminator, hence the separate test.
            if (!s->empty() && *end == 0) {
                out = int(v);
                return true;
            }
        }
        return false;
    case ArgKind::Float:
        if (auto* f = std::get_if<float>(&in)) {
            out = *f;
            return true;
        }
        if (auto* i = std::get_if<int>(&in)) {
            out = float(*i);
            return true;
        }
        if (auto* s = std::get_if<std::string>(&in)) {
            char* end = nullptr;
            float v = std::strtof(s->c_str(), &end);
            if (!s->empty() && *end == 0) {
                out = v;
                return true;
            }
        }
        return false;
    case ArgKind::String:
        if (auto* s = std::get_if<std::string>(&in)) {
            out = *s;
            return true;
        }
        if (std::holds_alternative<std::monostate>(in))
            return false;
        if (auto* i = std::get_if<int>(&in)) {
            out = std::to_string(*i);
            return true;
        }
        // A bool or a float is not turned into text.
        return false;
    }
    return false;
}

namespace detail {

namespace {

// Writes a short prefix of the value's text: it stops after 40 characters and a few levels, so that a
// value nested thousands deep or megabytes long costs nothing to describe.
void describeInto(const Json& j, std::string& s, int depth)
{
    if (s.size() > 40)
        return;
    if (!j.is_array() && !j.is_object()) {
        // A long string is cut before dump(), so the escaping work stays small however long the
        // value is.
        s += j.is_string() && j.get_ref<const std::string&>().size() > 40
                 ? Json(j.get_ref<const std::string&>().substr(0, 40)).dump()
                 : j.dump();
        return;
    }
    // With five nested arrays around a 1, the fifth is reached at depth 4 and the text becomes
    // [[[[[...]]]]].
    if (depth >= 4) {
        s += j.is_array() ? "[...]" : "{...}";
        return;
    }
    s += j.is_array() ? '[' : '{';
    bool first = true;
    for (auto it = j.begin(); it != j.end() && s.size() <= 40; ++it) {
        if (!first)
            s += ',';
        first = false;
        if (j.is_object()) {
            s += Json(it.key()).dump();
            s += ':';
        }
        describeInto(it.value(), s, depth + 1);
    }
    s += j.is_array() ? ']' : '}';
}

} // namespace

std::string describeJson(const Json& j)
{
    std::string s;
    describeInto(j, s, 0);
    // The collected text can run past the limit by its last piece; 37 characters plus the three
    // dots give exactly 40.
    if (s.size() > 40)
        s = s.substr(0, 37) + "...";
    return s;
}

bool readFloat(const Json& j, float& out, std::string& err)
{
    if (!j.is_number()) {
        err = "expected a number, got " + describeJson(j);
        return false;
    }
    // In the float range: an infinite position or speed would take its object out of the world.
    double d = j.get<double>();
    // Written as a negated <= so that NaN, which fails every ordered comparison, is refused along
    // with values such as 1e39.
    if (!(std::fabs(d) <= double(std::numeric_limits<float>::max()))) {
        err = "expected a finite number, got " + describeJson(j);
        return false;
    }
    out = float(d);
    return true;
}

// Splits at the last colon, so "Door/Hinge:Lever" gives "Door/Hinge" and "Lever". Without a colon
// the whole text is the object path and the type name is emptied, which clears any value left from
// an earlier call.
void splitRefPath(const std::string& s, std::string& objectPath, std::string& typeName)
{
    size_t colon = s.rfind(':');
    if (colon == std::string::npos) {
        objectPath = s;
        typeName.clear();
    } else {
        objectPath = s.substr(0, colon);
        typeName = s.substr(colon + 1);
    }
}

std::string componentPath(const Component* c)
{
    return c->object().path() + ":" + c->typeInfo().name;
}

} // namespace detail

bool Codec<Color>::fromJson(const Json& j, Color& c, LoadContext&, std::string& err)
{
    if (j.is_string()) {
        std::string s = j.get<std::string>();
        unsigned r = 0, g = 0, b = 0, a = 255;
        // The conversion happens inside the condition, so the branch is empty. The length test is
        // needed because sscanf ignores trailing text; "#ff8000" gives 255, 128, 0 and keeps alpha
        // at 255.
        if (s.size() == 7 && s[0] == '#' && std::sscanf(s.c_str() + 1, "%2x%2x%2x", &r, &g, &b) == 3) {
        } else if (s.size() == 9 && s[0] == '#' &&
                   std::sscanf(s.c_str() + 1, "%2x%2x%2x%2x", &r, &g, &b, &a) == 4) {
        } else {
            err = "expected \"#rrggbb\", \"#rrggbbaa\" or [r, g, b, a], got " + detail::describeJson(j);
            return false;
        }
        c = Color{r / 255.0f, g / 255.0f, b / 255.0f, a / 255.0f};
        return true;
    }
    // Starts at ones, so an alpha that the array does not give stays opaque.
    float f[4] = {1, 1, 1, 1};
    if (!detail::readVecN<Color>(j, f, 4, 3, err))
        return false;
    c = Color{f[0], f[1], f[2], f[3]};
    return true;
}

bool Codec<LayerMask>::fromJson(const Json& j, LayerMask& m, LoadContext& ctx, std::string& err)
{
    if (j.is_number_unsigned() || j.is_number_integer()) {
        // A number is taken as the raw bits, so -1 wraps to a mask with all 32 bits set.
        m.bits = uint32_t(j.get<int64_t>());
        return true;
    }
    if (j.is_string() && j.get<std::string>() == "Everything") {
        m = LayerMask::all();
        return true;
    }
    if (!j.is_array()) {
        err = "expected an array of layer names, got " + detail::describeJson(j);
        return false;
    }
    // Built in a local, so an unknown name halfway through leaves `m` unchanged. Layers 0 and 3
    // give 1 | 8 = 9.
    LayerMask out;
    for (const Json& e : j) {
        int layer = e.is_string() ? ctx.layers().find(e.get<std::string>()) : -1;
        if (layer < 0) {
            err = "unknown layer " + detail::describeJson(e);
            return false;
        }
        out.bits |= 1u << layer;
    }
    m = out;
    return true;
}

} // namespace eng
