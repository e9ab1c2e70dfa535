#pragma once
// The test program's global operator new counts its calls (CountingAllocator.cpp).

namespace test {

// Calls of operator new since the program started.
long allocationCount();

} // namespace test
