#pragma once
// Counts every call of the global allocation functions in this test program.

namespace physics_test {
long allocationCount();
} // namespace physics_test
