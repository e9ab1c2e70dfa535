// The UI lays out and draws every frame, so a steady frame (nothing changed, a button held) may not
// touch the heap. This file replaces the global allocation functions of the test program to count calls.
#include "UiTestSupport.h"

#include "engine/render/SpriteBatch.h"

#include <atomic>
#include <cstdlib>
#include <gtest/gtest.h>
#include <new>

namespace {
std::atomic<long> allocations{0};

void* countedAlloc(std::size_t size)
{
    allocations.fetch_add(1, std::memory_order_relaxed);
    return std::malloc(size ? size : 1);
}
} // namespace

void* operator new(std::size_t size)
{
    if (void* p = countedAlloc(size))
        return p;
    throw std::bad_alloc();
}
void* operator new[](std::size_t size)
{
    return operator new(size);
}
void* operator new(std::size_t size, const std::nothrow_t&) noexcept
{
    return countedAlloc(size);
}
void* operator new[](std::size_t size, const std::nothrow_t&) noexcept
{
    return countedAlloc(size);
}
void operator delete(void* p) noexcept
{
    std::free(p);
}
void operator delete[](void* p) noexcept
{
    std::free(p);
}
void operator delete(void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete[](void* p, std::size_t) noexcept
{
    std::free(p);
}
void operator delete(void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}
void operator delete[](void* p, const std::nothrow_t&) noexcept
{
    std::free(p);
}

namespace {

TEST(UiAllocation, SteadyFramesLayOutAndDrawWithoutTheHeap)
{
    test::TestWorld w;
    uitest::setScreen(w, 1280, 720);
    ASSERT_TRUE(w.loadFile(std::string(EMBERLEAP_FIXTURES_DIR) + "/ui_demo.json"));
    w.step(1);
    eng::UiSystem& ui = uitest::ui(w);
    eng::SpriteBatch batch; // counts only
    // A finger holds the left button (its pressed picture shows) while frames go by.
    uitest::down(w, 1, {96, 96});
    auto frame = [&] {
        ui.endOfFrame();
        batch.begin(glm::mat4(1.0f));
        ui.drawOverlay(batch, 1280, 720);
        batch.end();
    };
    for (int i = 0; i < 3; ++i)
        frame(); // textures rendered, buffers grown
    long before = allocations.load();
    for (int i = 0; i < 20; ++i)
        frame();
    EXPECT_EQ(allocations.load() - before, 0);
    EXPECT_GT(batch.quadCount(), 0);
}

} // namespace
