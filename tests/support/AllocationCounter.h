#pragma once
// Counts the calls of the global allocation functions (every form of operator new) in the whole test
// program, from every thread. AllocationCounter.cpp replaces those functions; a test folder whose
// sources include this header gets it linked in (tests/CMakeLists.txt).

namespace test {

// Calls of operator new since the program started.
long allocationCount();

// The allocations made, by any thread, while it lives:
//   test::AllocationScope heap;
//   runFrames();
//   EXPECT_EQ(heap.count(), 0);
class AllocationScope {
public:
    AllocationScope() : start_(allocationCount()) {}
    AllocationScope(const AllocationScope&) = delete;
    AllocationScope& operator=(const AllocationScope&) = delete;

    // Allocations since this scope began.
    long count() const { return allocationCount() - start_; }

private:
    long start_;
};

} // namespace test
