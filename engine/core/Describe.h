/*
 * Builds the run-time description of a component or record: a TypeInfo whose fields and methods
 * are reached through lambdas that take an untyped object pointer. typeInfoOf<T> makes it on first
 * use, fills in the name, type, factory and frame hooks, then hands a TypeBuilder to T::describe,
 * which appends entries in the order it calls the builder. Field lambdas use Codec<V> for JSON and
 * TypedFieldValue<V> for typed values. The pointer is cast to T unchecked, so callers must pass an
 * object of the described type. TypeRegistry::add then files the finished description under its
 * name.
 */
#pragma once
// Declaring reflected fields and methods of a component or a record:
//
//   class WaveSound : public eng::Component {
//       EMBER_COMPONENT(WaveSound)
//   public:
//       float WTimer = 3;
//       void WaveTime();
//       static void describe(eng::TypeBuilder<WaveSound>& t)
//       {
//           t.field("WTimer", &WaveSound::WTimer);
//           t.method("WaveTime", &WaveSound::WaveTime);
//       }
//   };
//
// Records (plain structs held in fields, such as a list entry) have the same static describe() and no
// macro.
#include "engine/core/Codec.h"
#include "engine/core/Component.h"
#include "engine/core/Reflection.h"

#include <type_traits>

namespace eng {

// Declared ahead of the builder because inherit() names it, while its definition further down
// needs the complete TypeBuilder.
template <class T> const TypeInfo& typeInfoOf();

// Entries are appended without a look for an earlier one of the same name, so a name given twice
// yields two entries. Each public call returns the builder, so calls can be chained.
template <class T> class TypeBuilder {
public:
    explicit TypeBuilder(TypeInfo& info) : info_(info) {}

    // `C` is T or a base class of T (fields declared in a shared base).
    template <class V, class C> TypeBuilder& field(const char* name, V C::*member)
    {
        // For a member declared in a base, &T::x has the type V Base::*, so C is deduced apart
        // from T and checked here.
        static_assert(std::is_base_of_v<C, T>, "a field of this type or of one of its bases");
        FieldInfo f;
        f.name = name;
        f.typeName = Codec<V>::name();
        f.get = [member](const void* self) { return Codec<V>::toJson(static_cast<const T*>(self)->*member); };
        // Reads straight into the live member; nothing here puts the old value back when fromJson
        // returns false. decode is the variant that leaves the object alone.
        f.set = [member](void* self, const Json& j, LoadContext& ctx, std::string& err) {
            return Codec<V>::fromJson(j, static_cast<T*>(self)->*member, ctx, err);
        };
        // The context is passed on so that a codec can replace references into the original
        // subtree with their copies.
        f.copy = [member](void* self, const void* other, CopyContext& ctx) {
            Codec<V>::copy(static_cast<T*>(self)->*member, static_cast<const T*>(other)->*member, ctx);
        };
        f.decode = [member](const void* self, const Json& j, LoadContext& ctx, std::string& err) {
            return decodeAs<V>(static_cast<const T*>(self)->*member, j, ctx, err);
        };
        // The cast is unchecked: `out` must be a TypedFieldValue of this same V, such as the one
        // decode returns. assign has the same precondition.
        f.read = [member](const void* self, FieldValue& out) {
            static_cast<TypedFieldValue<V>&>(out).value = static_cast<const T*>(self)->*member;
        };
        f.assign = [member](void* self, const FieldValue& v) {
            static_cast<T*>(self)->*member = static_cast<const TypedFieldValue<V>&>(v).value;
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A value reached through a getter and a setter (engine components' live state).
    template <class V, class Get, class Set> TypeBuilder& property(const char* name, Get get, Set set)
    {
        FieldInfo f;
        f.name = name;
        f.typeName = Codec<V>::name();
        f.get = [get](const void* self) { return Codec<V>::toJson(V(get(*static_cast<const T*>(self)))); };
        f.set = [get, set](void* self, const Json& j, LoadContext& ctx, std::string& err) {
            // Starts from the current value, so whatever fromJson leaves untouched keeps its
            // present state. The setter runs only after a successful read; on failure the object
            // is not changed through it.
            V v = V(get(*static_cast<const T*>(self)));
            if (!Codec<V>::fromJson(j, v, ctx, err))
                return false;
            set(*static_cast<T*>(self), v);
            return true;
        };
        // The context is unused: the getter's value goes to the setter as it is, so an object
        // reference would not be remapped to its copy.
        f.copy = [get, set](void* self, const void* other, CopyContext&) {
            set(*static_cast<T*>(self), V(get(*static_cast<const T*>(other))));
        };
        f.decode = [get](const void* self, const Json& j, LoadContext& ctx, std::string& err) {
            return decodeAs<V>(V(get(*static_cast<const T*>(self))), j, ctx, err);
        };
        f.read = [get](const void* self, FieldValue& out) {
            static_cast<TypedFieldValue<V>&>(out).value = V(get(*static_cast<const T*>(self)));
        };
        f.assign = [set](void* self, const FieldValue& v) {
            set(*static_cast<T*>(self), static_cast<const TypedFieldValue<V>&>(v).value);
        };
        info_.fields.push_back(std::move(f));
        return *this;
    }

    // A value that can be read but not set from data.
    template <class V, class Get> TypeBuilder& readOnly(const char* name, Get get)
    {
        FieldInfo f;
        f.name = name;
        f.typeName = Codec<V>::name();
        f.readOnly = true;
        f.get = [get](const void* self) { return Codec<V>::toJson(V(get(*static_cast<const T*>(self)))); };
        // Fails with a reason instead of ignoring the data, so the caller can report it. decode,
        // read and assign are not filled in for such a field, so check readOnly before using them.
        f.set = [](void*, const Json&, LoadContext&, std::string& err) {
            err = "read-only";
            return false;
        };
        // Does nothing rather than fail, so a copy that runs over all fields can pass through this
        // one.
        f.copy = [](void*, const void*, CopyContext&) {};
        info_.fields.push_back(std::move(f));
        return *this;
    }

    template <class R, class C> TypeBuilder& method(const char* name, R (C::*fn)())
    {
        static_assert(std::is_base_of_v<C, T>, "a method of this type or of one of its bases");
        addMethod(name, ArgKind::None, [fn](T& self, const MethodArg&) { return (self.*fn)(); });
        return *this;
    }
    template <class R, class A, class C> TypeBuilder& method(const char* name, R (C::*fn)(A))
    {
        static_assert(std::is_base_of_v<C, T>, "a method of this type or of one of its bases");
        using Arg = std::remove_cvref_t<A>;
        // A parameter of type const std::string& is registered as ArgKind::String, because Arg has
        // const and the reference stripped. The caller must pass a MethodArg that holds exactly
        // Arg, since std::get does not convert, say, an int to a float.
        addMethod(name, argKindOf<Arg>(),
                  [fn](T& self, const MethodArg& a) { return (self.*fn)(std::get<Arg>(a)); });
        return *this;
    }

    // Another type's fields and methods (a base class).
    template <class Base> TypeBuilder& inherit()
    {
        // The entries are copied with their lambdas, which still cast the pointer to Base. The
        // Base part must therefore start at the same address as the T object passed in.
        const TypeInfo& b = typeInfoOf<Base>();
        for (const FieldInfo& f : b.fields)
            info_.fields.push_back(f);
        for (const MethodInfo& m : b.methods)
            info_.methods.push_back(m);
        return *this;
    }

private:
    template <class V>
    static std::unique_ptr<FieldValue> decodeAs(const V& current, const Json& j, LoadContext& ctx,
                                                std::string& err)
    {
        auto v = std::make_unique<TypedFieldValue<V>>();
        // Seeded with the present value so that JSON covering only part of a record changes only
        // that part, as far as the codec leaves the rest alone.
        v->value = current;
        if (!Codec<V>::fromJson(j, v->value, ctx, err))
            return nullptr;
        return v;
    }

    template <class Arg> static constexpr ArgKind argKindOf()
    {
        if constexpr (std::is_same_v<Arg, bool>)
            return ArgKind::Bool;
        else if constexpr (std::is_same_v<Arg, int>)
            return ArgKind::Int;
        else if constexpr (std::is_same_v<Arg, float>)
            return ArgKind::Float;
        else {
            // The condition depends on Arg, so the assertion fires only when a method with another
            // parameter type is registered.
            static_assert(std::is_same_v<Arg, std::string>,
                          "methods take no argument or one bool, int, float or string");
            return ArgKind::String;
        }
    }

    template <class Call> void addMethod(const char* name, ArgKind kind, Call call)
    {
        MethodInfo m;
        m.name = name;
        m.arg = kind;
        m.invoke = [call](void* self, const MethodArg& a) {
            T& t = *static_cast<T*>(self);
            using R = decltype(call(t, a));
            // Chosen at compile time, so a record without startRoutine can still have ordinary
            // methods. A returned Routine is handed to the component to run; any other result is
            // dropped.
            if constexpr (std::is_same_v<R, Routine>) {
                static_assert(std::is_base_of_v<Component, T>, "only components run routines");
                t.startRoutine(call(t, a));
            } else {
                call(t, a);
            }
        };
        info_.methods.push_back(std::move(m));
    }

    TypeInfo& info_;
};

namespace detail {
// True when T keeps Component's empty hook: neither T nor a base between declares its own. A hook
// that cannot be named from here (declared private) counts as overridden.
template <class T>
concept KeepsPhysicsUpdate = std::is_same_v<decltype(&T::physicsUpdate), void (Component::*)()>;
template <class T>
concept KeepsUpdate = std::is_same_v<decltype(&T::update), void (Component::*)()>;
template <class T>
concept KeepsLateUpdate = std::is_same_v<decltype(&T::lateUpdate), void (Component::*)()>;

// The type of &T::update names the class that declares it: void (Component::*)() when inherited
// untouched, another class once overridden. A component that overrides only update() thus gets
// kUpdateHook alone.
template <class T> constexpr uint8_t frameHooksOf()
{
    return uint8_t((KeepsPhysicsUpdate<T> ? 0 : kPhysicsUpdateHook) | (KeepsUpdate<T> ? 0 : kUpdateHook) |
                   (KeepsLateUpdate<T> ? 0 : kLateUpdateHook));
}
} // namespace detail

template <class T> const TypeInfo& typeInfoOf()
{
    // The static is built once per T and keeps its address, which lets others hold pointers to it.
    // T::describe must not ask for typeInfoOf<T> of its own type, as re-entering this
    // initialisation is undefined behaviour.
    static const TypeInfo info = [] {
        TypeInfo i;
        i.name = std::string(T::kTypeName);
        i.type = typeid(T);
        if constexpr (std::is_base_of_v<Component, T> && !std::is_abstract_v<T>)
            i.create = [] { return std::unique_ptr<Component>(new T()); };
        // Records have no frame hooks and abstract components no factory; those members keep their
        // defaults.
        if constexpr (std::is_base_of_v<Component, T>)
            i.frameHooks = detail::frameHooksOf<T>();
        TypeBuilder<T> b(i);
        T::describe(b);
        return i;
    }();
    return info;
}

template <class T> void TypeRegistry::add()
{
    const TypeInfo& info = typeInfoOf<T>();
    // A second type with the same name replaces the first in the table.
    byName_[info.name] = &info;
}

} // namespace eng

// Inside a component class: names the type and ties it to its description.
#define EMBER_COMPONENT(Class)                                                                               \
public:                                                                                                      \
    static constexpr std::string_view kTypeName = #Class;                                                    \
    const ::eng::TypeInfo& typeInfo() const override                                                         \
    {                                                                                                        \
        return ::eng::typeInfoOf<Class>();                                                                   \
    }                                                                                                        \
                                                                                                             \
private:

// Inside a record struct: names the type for messages.
#define EMBER_RECORD(Class) static constexpr std::string_view kTypeName = #Class;
