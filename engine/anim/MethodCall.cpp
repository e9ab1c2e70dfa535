/*
 * Calls a method by name on each component that has it, converting the argument where kinds
 * differ.
 */
#include "engine/anim/MethodCall.h"

#include "engine/core/Object.h"

namespace eng {

MethodCallResult callOnComponents(Object& target, std::string_view method, const MethodArg& arg)
{
    MethodCallResult result;
    Ref<Object> alive(&target);
    const int n = target.componentCount();
    // A call may destroy the target or remove components, so both are checked again on each pass,
    // `alive` first because the count reads the target.
    for (int i = 0; i < n && alive && i < target.componentCount(); ++i) {
        Component* c = target.component(i);
        const TypeInfo& info = c->typeInfo();
        const MethodInfo* m = info.method(method);
        if (!m)
            continue;
        // The argument already has the kind the method takes in the usual case: no conversion, no copy.
        const bool sameKind = int(arg.index()) == int(m->arg) || m->arg == ArgKind::None;
        // The kind test relies on ArgKind's values following the order of MethodArg's
        // alternatives.
        if (sameKind) {
            const MethodArg none;
            m->invoke(c, m->arg == ArgKind::None ? none : arg);
        } else {
            MethodArg converted;
            if (!convertArg(arg, m->arg, converted)) {
                // A later mismatch overwrites an earlier one.
                result.mismatch = m;
                result.mismatchType = &info;
                continue;
            }
            m->invoke(c, converted);
        }
        ++result.called;
    }
    return result;
}

} // namespace eng
