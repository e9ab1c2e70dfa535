#pragma once
// Calls a reflected method by name on every component of an object that has it: how animation events
// reach the animated object's components.
#include "engine/core/Reflection.h"

#include <string_view>

namespace eng {

class Object;

struct MethodCallResult {
    int called = 0;                         // components whose method ran
    const MethodInfo* mismatch = nullptr;   // a method that exists but takes another kind of argument
    const TypeInfo* mismatchType = nullptr; // the type holding it
};

// Runs `method` with `arg` (converted to the kind each method takes) on every component of `target`,
// in component order, enabled or not. Stops early if a call destroys `target`.
MethodCallResult callOnComponents(Object& target, std::string_view method, const MethodArg& arg);

} // namespace eng
