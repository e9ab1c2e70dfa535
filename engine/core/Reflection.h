#pragma once
// Run-time descriptions of component types and plain records: fields and public methods by name.
// They serve scene loading, UI bindings, animation events, the command line's watch/set/call and
// error messages. Field values travel as JSON.
#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <typeindex>
#include <variant>
#include <vector>

namespace eng {

using Json = nlohmann::json;
class Component;
class Object;
class LoadContext;
class CopyContext;

// The argument of a method called by name: none, or one bool, int, float or string.
using MethodArg = std::variant<std::monostate, bool, int, float, std::string>;
enum class ArgKind { None, Bool, Int, Float, String };

// A field's value held in the field's own type: decoded once from data and written many times
// without going through JSON (animation keys).
struct FieldValue {
    virtual ~FieldValue() = default;
};
template <class V> struct TypedFieldValue : FieldValue {
    V value{};
};

struct FieldInfo {
    std::string name;
    std::string typeName;
    // Reads the field as JSON (refs as object paths, assets as their paths).
    std::function<Json(const void* self)> get;
    // Writes the field from JSON; false with a reason in `error` when the value does not fit.
    std::function<bool(void* self, const Json& value, LoadContext& ctx, std::string& error)> set;
    // Copies the field from another instance of the same type (refs remapped by the context).
    std::function<void(void* self, const void* other, CopyContext& ctx)> copy;
    // Decodes `value` as `self`'s field would read it (null with a reason when it does not fit);
    // records start from `self`'s current value, as set() does.
    std::function<std::unique_ptr<FieldValue>(const void* self, const Json& value, LoadContext& ctx,
                                              std::string& error)>
        decode;
    // Reads the field into a value made by decode(), and writes one into the field.
    std::function<void(const void* self, FieldValue& out)> read;
    std::function<void(void* self, const FieldValue& value)> assign;
    bool readOnly = false;
};

struct MethodInfo {
    std::string name;
    ArgKind arg = ArgKind::None;
    std::function<void(void* self, const MethodArg& arg)> invoke;
};

// Per-frame hooks of a component type, as bits of TypeInfo::frameHooks.
enum FrameHook : uint8_t { kPhysicsUpdateHook = 1, kUpdateHook = 2, kLateUpdateHook = 4 };

struct TypeInfo {
    std::string name;
    std::vector<FieldInfo> fields;
    std::vector<MethodInfo> methods;
    std::function<std::unique_ptr<Component>()> create; // set for component types only
    std::type_index type = typeid(void);
    // The per-frame hooks (FrameHook bits) the type overrides: the scene calls a component only in
    // the frame phases it takes part in. All of them unless known otherwise.
    uint8_t frameHooks = 0x7;

    const FieldInfo* field(std::string_view n) const;
    const MethodInfo* method(std::string_view n) const;
};

// Names of component types in data map to their descriptions here, in one place.
class TypeRegistry {
public:
    template <class T> void add();
    const TypeInfo* find(std::string_view name) const;
    const std::map<std::string, const TypeInfo*, std::less<>>& all() const { return byName_; }

private:
    std::map<std::string, const TypeInfo*, std::less<>> byName_;
};

// Converts a method argument to the kind a method takes; false when it cannot.
bool convertArg(const MethodArg& in, ArgKind kind, MethodArg& out);
const char* argKindName(ArgKind kind);

} // namespace eng
