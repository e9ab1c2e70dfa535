/*
 * Converts field values between JSON and C++ and copies them between objects, with the Codec
 * specialisation picked at compile time from the field's type. Arrays and records call the codecs
 * of their elements and fields, so nested data is handled by recursion, and each level puts its
 * index or field name in front of an error. A ref given as a path is not filled in by fromJson
 * itself: the LoadContext gets a callback holding the ref's address, so the value must not move
 * before its refs are resolved. When copying, refs go through CopyContext::remap.
 */
#pragma once
// How each kind of field value is read from data, written to data and copied. Refs travel as object
// paths ("/Canvas/PausePanel", "Picture:SpriteRenderer"), assets as their paths.
#include "engine/core/LoadContext.h"
#include "engine/core/Math.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"

#include <string>
#include <type_traits>
#include <vector>

namespace eng {

template <class T> const TypeInfo& typeInfoOf();

// Names of an enum's values in data: specialise with `static constexpr std::pair<E, const char*> names[]`.
template <class E> struct EnumNames;

// Declared without a body, so a field type with no specialisation fails to compile. The second
// parameter is there for the enable_if conditions of the enum, component ref and record versions.
template <class T, class = void> struct Codec;

namespace detail {
std::string describeJson(const Json& j);
bool readFloat(const Json& j, float& out, std::string& err);
// Fills out from an array of minN to n finite numbers. With minN below n, elements the data leaves
// out keep what the caller put in out, so they need a value beforehand.
template <class T> bool readVecN(const Json& j, float* out, int n, int minN, std::string& err)
{
    if (!j.is_array() || int(j.size()) < minN || int(j.size()) > n) {
        err = "expected an array of " + std::to_string(minN == n ? n : minN) +
              (minN == n ? "" : " to " + std::to_string(n)) + " numbers, got " + describeJson(j);
        return false;
    }
    for (size_t i = 0; i < j.size(); ++i)
        if (!readFloat(j[i], out[i], err)) {
            err = "expected finite numbers, got " + describeJson(j);
            return false;
        }
    return true;
}
// Splits "path:Type" into the object path and the component type (empty when absent).
void splitRefPath(const std::string& s, std::string& objectPath, std::string& typeName);
std::string componentPath(const Component* c);
} // namespace detail

// Plain assignment, for values that hold no refs. The unused context keeps the signature the same
// as in the other codecs, so arrays and records can call any of them alike.
template <class T> struct PlainCopy {
    static void copy(T& dst, const T& src, CopyContext&) { dst = src; }
};

template <> struct Codec<bool> : PlainCopy<bool> {
    static const char* name() { return "bool"; }
    static Json toJson(bool v) { return v; }
    static bool fromJson(const Json& j, bool& v, LoadContext&, std::string& err)
    {
        // No conversion takes place: 0, 1 and "true" are refused.
        if (!j.is_boolean()) {
            err = "expected true or false, got " + detail::describeJson(j);
            return false;
        }
        v = j.get<bool>();
        return true;
    }
};

template <> struct Codec<int> : PlainCopy<int> {
    static const char* name() { return "int"; }
    static Json toJson(int v) { return v; }
    static bool fromJson(const Json& j, int& v, LoadContext&, std::string& err)
    {
        // Whole numbers in the int range only: a wider value would be cut to another number.
        double d = j.is_number() ? j.get<double>() : 0.5;
        // Anything but a number arrives as 0.5 and fails the whole-number test. The range test
        // comes first, since converting a double beyond int64_t is undefined, and its negated form
        // also refuses NaN. So 3.0 is read as 3, while 2.5 and 2147483648 are errors.
        if (!(d >= -2147483648.0 && d <= 2147483647.0) || d != double(int64_t(d))) {
            err = "expected a whole number from -2147483648 to 2147483647, got " + detail::describeJson(j);
            return false;
        }
        v = j.is_number_integer() ? int(j.get<int64_t>()) : int(d);
        return true;
    }
};

template <> struct Codec<float> : PlainCopy<float> {
    static const char* name() { return "float"; }
    static Json toJson(float v) { return v; }
    static bool fromJson(const Json& j, float& v, LoadContext&, std::string& err)
    {
        return detail::readFloat(j, v, err);
    }
};

template <> struct Codec<std::string> : PlainCopy<std::string> {
    static const char* name() { return "string"; }
    static Json toJson(const std::string& v) { return v; }
    static bool fromJson(const Json& j, std::string& v, LoadContext&, std::string& err)
    {
        if (!j.is_string()) {
            err = "expected a string, got " + detail::describeJson(j);
            return false;
        }
        v = j.get<std::string>();
        return true;
    }
};

template <> struct Codec<Vec2> : PlainCopy<Vec2> {
    static const char* name() { return "vector2"; }
    static Json toJson(const Vec2& v) { return Json::array({v.x, v.y}); }
    static bool fromJson(const Json& j, Vec2& v, LoadContext&, std::string& err)
    {
        float f[2] = {0, 0};
        if (!detail::readVecN<Vec2>(j, f, 2, 2, err))
            return false;
        v = Vec2(f[0], f[1]);
        return true;
    }
};

template <> struct Codec<Vec3> : PlainCopy<Vec3> {
    static const char* name() { return "vector3"; }
    static Json toJson(const Vec3& v) { return Json::array({v.x, v.y, v.z}); }
    static bool fromJson(const Json& j, Vec3& v, LoadContext&, std::string& err)
    {
        float f[3] = {0, 0, 0};
        // Two numbers are enough: [4, 5] gives (4, 5, 0), z keeping the zero set above.
        if (!detail::readVecN<Vec3>(j, f, 3, 2, err))
            return false;
        v = Vec3(f[0], f[1], f[2]);
        return true;
    }
};

// Rotations in data: a number of degrees about z, or a quaternion [x, y, z, w].
template <> struct Codec<Quat> : PlainCopy<Quat> {
    static const char* name() { return "rotation"; }
    // Writes the degrees form even for a rotation that was read as a quaternion.
    static Json toJson(const Quat& q) { return angleZ(q); }
    static bool fromJson(const Json& j, Quat& q, LoadContext&, std::string& err)
    {
        if (j.is_number()) {
            float degrees = 0;
            if (!detail::readFloat(j, degrees, err))
                return false;
            q = rotationZ(degrees);
            return true;
        }
        float f[4];
        if (!detail::readVecN<Quat>(j, f, 4, 4, err)) {
            err = "expected degrees or a quaternion [x, y, z, w], got " + detail::describeJson(j);
            return false;
        }
        // Quat takes w first while the data has it last. Normalising makes rounded figures a unit
        // rotation: [0, 0, 0.7, 0.7] becomes about [0, 0, 0.7071, 0.7071], a quarter turn about z.
        q = glm::normalize(Quat(f[3], f[0], f[1], f[2]));
        return true;
    }
};

// Colours in data: [r, g, b] or [r, g, b, a] with channels 0..1, or "#rrggbb" / "#rrggbbaa".
template <> struct Codec<Color> : PlainCopy<Color> {
    static const char* name() { return "colour"; }
    static Json toJson(const Color& c) { return Json::array({c.r, c.g, c.b, c.a}); }
    static bool fromJson(const Json& j, Color& c, LoadContext&, std::string& err);
};

template <> struct Codec<LayerMask> : PlainCopy<LayerMask> {
    static const char* name() { return "layer mask"; }
    static Json toJson(const LayerMask& m) { return m.bits; }
    static bool fromJson(const Json& j, LayerMask& m, LoadContext& ctx, std::string& err);
};

template <class E> struct Codec<E, std::enable_if_t<std::is_enum_v<E>>> : PlainCopy<E> {
    static const char* name() { return "choice"; }
    // A value with no entry in names is written as its number.
    static Json toJson(E v)
    {
        for (const auto& [value, text] : EnumNames<E>::names)
            if (value == v)
                return text;
        return int(v);
    }
    // Accepts only the exact text of a name. On failure v is left as it was and the message lists
    // every name.
    static bool fromJson(const Json& j, E& v, LoadContext&, std::string& err)
    {
        if (j.is_string())
            for (const auto& [value, text] : EnumNames<E>::names)
                if (j.get<std::string>() == text) {
                    v = value;
                    return true;
                }
        err = "expected one of";
        for (const auto& [value, text] : EnumNames<E>::names)
            err += std::string(" \"") + text + "\"";
        err += ", got " + detail::describeJson(j);
        return false;
    }
};

template <> struct Codec<Ref<Object>> {
    static const char* name() { return "object ref"; }
    static Json toJson(const Ref<Object>& r) { return r ? Json(r->path()) : Json(); }
    // For a path, true means that it was taken on, not that the object exists: the lookup is the
    // context's work, and r is set when the callback runs. r must still be at the same address
    // then.
    static bool fromJson(const Json& j, Ref<Object>& r, LoadContext& ctx, std::string& err)
    {
        if (j.is_null()) {
            r.reset();
            return true;
        }
        if (!j.is_string()) {
            err = "expected an object path, got " + detail::describeJson(j);
            return false;
        }
        Ref<Object>* target = &r;
        ctx.resolveObject(j.get<std::string>(), [target](Object* o, std::string&) {
            *target = o;
            return true;
        });
        return true;
    }
    static void copy(Ref<Object>& dst, const Ref<Object>& src, CopyContext& ctx)
    {
        // The context decides whether the copy points at the same object or at another; a null ref
        // stays null without asking it.
        dst = src ? ctx.remap(src.get()) : nullptr;
    }
};

template <class T> struct Codec<Ref<T>, std::enable_if_t<std::is_base_of_v<Component, T>>> {
    static const char* name() { return "component ref"; }
    static Json toJson(const Ref<T>& r) { return r ? Json(detail::componentPath(r.get())) : Json(); }
    static bool fromJson(const Json& j, Ref<T>& r, LoadContext& ctx, std::string& err)
    {
        if (j.is_null()) {
            r.reset();
            return true;
        }
        if (!j.is_string()) {
            err = "expected \"path\" or \"path:Component\", got " + detail::describeJson(j);
            return false;
        }
        std::string objectPath, typeName;
        detail::splitRefPath(j.get<std::string>(), objectPath, typeName);
        Ref<T>* target = &r;
        // typeName is captured by value because the local may be gone by the time the callback
        // runs, while target points at the caller's ref. With a type name, dynamic_cast turns a
        // component of an unrelated type into null, which is reported like an absent one.
        ctx.resolveObject(objectPath, [target, typeName](Object* o, std::string& e) {
            T* found = nullptr;
            if (typeName.empty())
                found = o->getComponent<T>();
            else
                found = dynamic_cast<T*>(o->getComponentByTypeName(typeName));
            if (!found) {
                e = o->path() + " has no " +
                    (typeName.empty() ? std::string("component of the expected type") : typeName);
                return false;
            }
            *target = found;
            return true;
        });
        return true;
    }
    static void copy(Ref<T>& dst, const Ref<T>& src, CopyContext& ctx)
    {
        // The cast to Component* picks remap's component overload. The cast back to T is
        // unchecked, so remap has to return a T or a type derived from it; a copy made by the
        // original's own create function meets this.
        dst = src ? static_cast<T*>(ctx.remap(static_cast<Component*>(src.get()))) : nullptr;
    }
};

template <class T> struct Codec<std::vector<T>> {
    static std::string nameStr() { return std::string("array of ") + Codec<T>::name(); }
    static const char* name() { return "array"; }
    static Json toJson(const std::vector<T>& v)
    {
        Json j = Json::array();
        for (const T& e : v)
            j.push_back(Codec<T>::toJson(e));
        return j;
    }
    // Old elements are dropped, not merged. On a bad element the array keeps its full size, with
    // the elements before it already read.
    static bool fromJson(const Json& j, std::vector<T>& v, LoadContext& ctx, std::string& err)
    {
        if (!j.is_array()) {
            err = "expected an array, got " + detail::describeJson(j);
            return false;
        }
        // Element addresses must stay put until refs are resolved: size first, then fill.
        v.clear();
        v.resize(j.size());
        for (size_t i = 0; i < j.size(); ++i)
            if (!Codec<T>::fromJson(j[i], v[i], ctx, err)) {
                // Indices nest from the outside in: a bad value at row 1, column 2 of an array of
                // arrays reads "[1]: [2]: " and then the reason.
                err = "[" + std::to_string(i) + "]: " + err;
                return false;
            }
        return true;
    }
    static void copy(std::vector<T>& dst, const std::vector<T>& src, CopyContext& ctx)
    {
        dst.resize(src.size());
        // Goes element by element instead of assigning the vector, so that refs inside the
        // elements are remapped.
        for (size_t i = 0; i < src.size(); ++i)
            Codec<T>::copy(dst[i], src[i], ctx);
    }
};

template <class T, class = void> struct IsRecord : std::false_type {
};
// Holds for types that have both kTypeName and describe. A type derived from Component is excluded
// even with both, so the record codec never copies or reads a component by value.
template <class T>
struct IsRecord<T, std::void_t<decltype(T::kTypeName), decltype(&T::describe)>>
    : std::bool_constant<!std::is_base_of_v<Component, T>> {
};

// Plain records (structs with a describe()): a JSON object of their described fields.
template <class T> struct Codec<T, std::enable_if_t<IsRecord<T>::value>> {
    static const char* name() { return typeInfoOf<T>().name.c_str(); }
    static Json toJson(const T& v)
    {
        Json j = Json::object();
        for (const FieldInfo& f : typeInfoOf<T>().fields)
            j[f.name] = f.get(&v);
        return j;
    }
    static bool fromJson(const Json& j, T& v, LoadContext& ctx, std::string& err)
    {
        if (!j.is_object()) {
            err = std::string("expected an object (") + name() + "), got " + detail::describeJson(j);
            return false;
        }
        const TypeInfo& info = typeInfoOf<T>();
        // Walks the keys of the data, not the fields of the type: a field the data leaves out
        // keeps the value v already had, and an unknown key is an error, which catches misspelt
        // names.
        for (auto it = j.begin(); it != j.end(); ++it) {
            const FieldInfo* f = info.field(it.key());
            if (!f) {
                err = std::string(name()) + " has no field \"" + it.key() + "\"";
                return false;
            }
            if (!f->set(&v, it.value(), ctx, err)) {
                err = it.key() + ": " + err;
                return false;
            }
        }
        return true;
    }
    static void copy(T& dst, const T& src, CopyContext& ctx)
    {
        for (const FieldInfo& f : typeInfoOf<T>().fields)
            f.copy(&dst, &src, ctx);
    }
};

} // namespace eng
