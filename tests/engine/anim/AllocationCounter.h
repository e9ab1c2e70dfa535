#pragma once
// Counts heap allocations of the whole test program (AllocationCounter.cpp replaces the global
// allocation functions).
namespace animtest {
long allocationCount();
}
