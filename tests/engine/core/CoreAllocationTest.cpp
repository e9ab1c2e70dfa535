// What the core does in every frame of play must not touch the heap once warmed up: routines that
// start, nest and end (their frames come from a pool), objects switched on and off, also from inside
// the hooks of another switch, and objects moved by code.
#include "support/AllocationCounter.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

class Hopper : public eng::Component {
    EMBER_COMPONENT(Hopper)
public:
    int done = 0;
    // Frame waits only, so that as many routines are alive in every lap (the pool's peak).
    eng::Routine Leg()
    {
        co_await eng::nextFrame();
        co_await eng::nextFrame();
    }
    eng::Routine Hop()
    {
        co_await Leg();
        co_await eng::nextFrame();
        ++done;
    }
    static void describe(eng::TypeBuilder<Hopper>&) {}
};

// Switches another object whenever its own object is switched off: activation inside activation.
class Chain : public eng::Component {
    EMBER_COMPONENT(Chain)
public:
    eng::Ref<eng::Object> other;
    int enables = 0;
    void onEnable() override { ++enables; }
    void onDisable() override
    {
        if (eng::Object* o = other.get())
            o->setActive(!o->activeSelf());
    }
    static void describe(eng::TypeBuilder<Chain>&) {}
};

TEST(CoreAllocation, RoutinesActivationAndMovesAllocateNothing)
{
    test::TestWorld w([](eng::TypeRegistry& t) {
        t.add<Hopper>();
        t.add<Chain>();
    });
    eng::Scene& s = w.scene();
    eng::Object* hopperObject = s.createObject("Hopper");
    auto* hopper = hopperObject->addComponent<Hopper>();
    eng::Object* room = s.createObject("Room");
    for (int i = 0; i < 4; ++i)
        s.createObject("Part", room)->addComponent<Chain>();
    eng::Object* other = s.createObject("Other");
    other->addComponent<Chain>();
    room->child(0)->getComponent<Chain>()->other = other;

    int i = 0; // counts on across both laps, so the pattern runs on without a seam
    auto frames = [&](int n) {
        for (const int end = i + n; i < end; ++i) {
            if (i % 3 == 0)
                hopper->startRoutine(hopper->Hop());
            if (i % 10 == 0)
                room->setActive(!room->activeSelf());
            room->child(1)->setPosition2D({float(i % 7), 1.0f});
            room->setLocalScale({1.0f + float(i % 2), 1, 1});
            w.step();
        }
    };
    frames(100);
    const int doneBefore = hopper->done;
    test::AllocationScope heap;
    frames(300);
    EXPECT_EQ(heap.count(), 0);
    EXPECT_GE(hopper->done - doneBefore, 99); // the routines ran to their ends
    EXPECT_GT(other->getComponent<Chain>()->enables, 10);
}

} // namespace
