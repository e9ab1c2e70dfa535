// Reads happen every frame and a flush at the end of every frame with changes, so neither may touch
// the heap.
#include "engine/platform/ProgressStore.h"

#include "TempFolder.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace {

// Longer than any short-string buffer, so a lookup that built a std::string would allocate.
constexpr const char* kLongKey = "AKeyFarLongerThanAShortStringBuffer_Achievement10";
constexpr const char* kLongAbsentKey = "AnotherKeyFarLongerThanAShortStringBuffer_Missing";

TEST(ProgressStoreAllocation, readsAndWritesOfExistingKeysDoNotAllocate)
{
    eng::ProgressStore store;
    store.setInt(kLongKey, 1);
    store.setFloat("posX", 1.0f);

    test::AllocationScope heap;
    int sum = store.getInt(kLongKey) + store.getInt(kLongAbsentKey);
    float f = store.getFloat("posX") + store.getFloat(kLongAbsentKey) + store.getFloat(kLongKey);
    bool has = store.hasKey(kLongKey) && !store.hasKey(kLongAbsentKey);
    store.setInt(kLongKey, 2);
    store.setFloat("posX", 2.0f);
    const long during = heap.count();

    EXPECT_EQ(during, 0);
    EXPECT_EQ(sum, 1);
    EXPECT_EQ(f, 1.0f);
    EXPECT_TRUE(has);
}

TEST(ProgressStoreAllocation, steadyFlushDoesNotAllocate)
{
    test::TempFolder dir;
    eng::ProgressStore store;
    ASSERT_TRUE(store.open(dir.path()));
    for (int i = 0; i < 50; ++i)
        store.setInt("Key" + std::to_string(i), 100 + i);
    // Two flushes fill both text buffers; later files of the same size reuse them.
    for (int frame = 0; frame < 2; ++frame) {
        store.setFloat("TimerSeconds", 10.5f + float(frame));
        ASSERT_TRUE(store.flush());
    }

    test::AllocationScope heap;
    bool ok = true;
    for (int frame = 2; frame < 6; ++frame) {
        store.setFloat("TimerSeconds", 10.5f + float(frame));
        ok = store.flush() && ok;
    }
    const long during = heap.count();

    EXPECT_TRUE(ok);
    EXPECT_EQ(during, 0);
}

} // namespace
