// Steady play in the world must not touch the heap: the hero walks, charges and lands jumps, and
// crosses into the room above and back (boundaries switch, the room check streams rooms in and out).
// The first lap warms every pool; the second lap, the same play, is counted.
#include "game/world/CheckPlayerPos.h"
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using Key = eng::Input::Key;

// Room 0's floor, where the run starts, and a spot high in room 1 from which the hero falls back.
constexpr eng::Vec3 kStart{-4.4f, -5.0f, 0};
constexpr eng::Vec3 kRoomAbove{-4.4f, 9.0f, 0};

// One lap of 1,000 frames.
void lap(test::TestWorld& w)
{
    eng::Object* hero = w.find("/Player");
    auto hold = [&](Key k, int frames) {
        w.key(k, true);
        w.step(frames);
        w.key(k, false);
    };
    hero->setPosition(kStart);
    w.step(40);
    hold(Key::Right, 60); // walk
    w.step(20);
    hold(Key::Jump, 30); // a short charged jump straight up, and its landing
    w.step(80);
    hold(Key::Left, 80);
    w.key(Key::Left, true); // a directional jump
    hold(Key::Jump, 40);
    w.key(Key::Left, false);
    w.step(100);
    hero->setPosition(kRoomAbove); // into room 1 and falling back to room 0
    game::CheckPlayerPos::CheckPos = true;
    w.step(150);
    hold(Key::Right, 100);
    w.step(300);
}

TEST(SteadyPlayAllocation, WalkingJumpingAndRoomChangesAllocateNothing)
{
    test::TestWorld w;
    std::string error;
    ASSERT_TRUE(w.loadWorldPastTheTutorial(error)) << error;
    w.step(2);
    ASSERT_NE(w.find("/Player"), nullptr);
    // Two laps first: the tutor's talk, met on the first, has ended and its panel closed by then.
    lap(w);
    lap(w);
    test::AllocationScope heap;
    lap(w);
    EXPECT_EQ(heap.count(), 0) << "allocations in 1,000 frames of steady play";
    EXPECT_GT(w.find("/Player")->position().y, -6.0f); // still in the world
}

} // namespace
