#pragma once
// Events of UI controls bound to reflected methods in scene data:
//   "onClick": [ { "target": "/Menu", "component": "MenuScreen", "method": "open", "arg": 1 }
//   ]
// "target" is an object path (as every ref), "component" optional: without it every component of the
// target that has the method is called. "arg" (bool, number or string) is passed to the method;
// without it a method that takes a value gets the event's own value (a toggle's new state, a
// slider's new value). A binding that names no such method, or whose argument does not fit, is a
// load error of one line. Code may add listeners too; they are not copied with the object.
#include "engine/core/Codec.h"

#include <functional>
#include <string>
#include <vector>

namespace eng {

struct UiBinding {
    Ref<Object> target;
    std::string targetPath; // as written, for messages
    std::string component;  // empty: every component with the method
    std::string method;
    bool hasArg = false;
    MethodArg arg;
};

class UiEvent {
public:
    std::vector<UiBinding> bindings;

    void addListener(std::function<void(const MethodArg&)> listener)
    {
        listeners_.push_back(std::move(listener));
    }
    void removeAllListeners() { listeners_.clear(); }
    // Calls every bound method, then every listener, in order.
    void invoke(const MethodArg& value = {}) const;

private:
    std::vector<std::function<void(const MethodArg&)>> listeners_;
};

// An event whose value has the kind K (None for press/click events).
template <ArgKind K> class UiEventOf : public UiEvent {
public:
    static constexpr ArgKind kValueKind = K;
};
using UiVoidEvent = UiEventOf<ArgKind::None>;
using UiBoolEvent = UiEventOf<ArgKind::Bool>;
using UiFloatEvent = UiEventOf<ArgKind::Float>;

namespace detail {
Json bindingsToJson(const UiEvent& e);
bool bindingsFromJson(const Json& j, UiEvent& e, ArgKind valueKind, LoadContext& ctx, std::string& err);
void copyBindings(UiEvent& dst, const UiEvent& src, CopyContext& ctx);
} // namespace detail

template <ArgKind K> struct Codec<UiEventOf<K>> {
    static const char* name() { return "UI event"; }
    static Json toJson(const UiEventOf<K>& e) { return detail::bindingsToJson(e); }
    static bool fromJson(const Json& j, UiEventOf<K>& e, LoadContext& ctx, std::string& err)
    {
        return detail::bindingsFromJson(j, e, K, ctx, err);
    }
    static void copy(UiEventOf<K>& dst, const UiEventOf<K>& src, CopyContext& ctx)
    {
        detail::copyBindings(dst, src, ctx);
    }
};

} // namespace eng
