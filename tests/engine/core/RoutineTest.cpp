// Routine semantics: game vs real time, time scale, independent runs, ends with the object, stopAll.
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Runs coroutine routines on a component through fixed frames and checks when they resume, nest
// and end. The routines count their progress in plain members, so a test can tell how far one got
// by reading a number. Tests hand a routine to startRoutine, advance the scene with step and then
// compare the counters.
class Waiter : public eng::Component {
    EMBER_COMPONENT(Waiter)
public:
    int finished = 0;
    int nestedSteps = 0;
    eng::Routine WaitGame(float s)
    {
        co_await eng::wait(s);
        ++finished;
    }
    eng::Routine WaitReal(float s)
    {
        co_await eng::waitReal(s);
        ++finished;
    }
    eng::Routine Inner()
    {
        co_await eng::wait(0.1);
        ++nestedSteps;
    }
    eng::Routine Outer()
    {
        co_await Inner();
        ++nestedSteps;
        ++finished;
    }
    // A stop made from inside takes effect at the next co_await, so finished reaches 1 and never
    // 2.
    eng::Routine StopsItself()
    {
        co_await eng::nextFrame();
        stopAllRoutines();
        ++finished; // still runs to the next wait
        co_await eng::nextFrame();
        ++finished;
    }
    static void describe(eng::TypeBuilder<Waiter>&) {}
};

struct WaiterWorld {
    test::TestWorld w{[](eng::TypeRegistry& t) { t.add<Waiter>(); }};
    // Plain pointer to a component that belongs to the object; it must not be used once that
    // object is destroyed.
    Waiter* c = nullptr;
    WaiterWorld()
    {
        eng::Object* o = w.scene().createObject("W");
        c = o->addComponent<Waiter>();
        w.step(1);
    }
};

// Frames needed for a wait of `seconds` at `timeScale`, 0.02 s frames.
struct TimeCase {
    float seconds;
    float timeScale;
    bool real;
    int framesToFinish; // -1: never within 500 frames
};

class RoutineTime : public ::testing::TestWithParam<TimeCase> {};

TEST_P(RoutineTime, FinishesAfterExpectedFrames)
{
    const TimeCase& tc = GetParam();
    WaiterWorld s;
    s.w.scene().time().setTimeScale(tc.timeScale);
    s.c->startRoutine(tc.real ? s.c->WaitReal(tc.seconds) : s.c->WaitGame(tc.seconds));
    int frames = 0;
    // The cap ends the loop when time scale 0 keeps the wait from ever finishing; such a run is
    // then compared as -1.
    while (s.c->finished == 0 && frames < 500) {
        s.w.step(1, 0.02f);
        ++frames;
    }
    EXPECT_EQ(s.c->finished == 0 ? -1 : frames, tc.framesToFinish);
}

// Expected frames are seconds / (0.02 * timeScale): 0.05 s at scale 0.05 gains 0.001 s a frame, so
// 50 frames. A zero wait still takes one frame, and real waits ignore the scale.
INSTANTIATE_TEST_SUITE_P(Table, RoutineTime,
                         ::testing::Values(TimeCase{0.5f, 1, false, 25}, TimeCase{0.0f, 1, false, 1},
                                           TimeCase{0.05f, 0.05f, false, 50}, TimeCase{0.5f, 0, false, -1},
                                           TimeCase{0.5f, 0, true, 25}, TimeCase{0.1f, 0.5f, false, 10}));

TEST(Routines, IndependentRunsAndStopAll)
{
    WaiterWorld s;
    s.c->startRoutine(s.c->WaitGame(0.1f));
    s.c->startRoutine(s.c->WaitGame(0.2f));
    EXPECT_EQ(s.w.scene().routines().countOf(s.c), 2);
    // Five frames cover the 0.1 s wait but not the 0.2 s one, so the second run is still pending
    // when everything is stopped.
    s.w.step(5);
    EXPECT_EQ(s.c->finished, 1);
    s.c->stopAllRoutines();
    s.w.step(20);
    EXPECT_EQ(s.c->finished, 1);
}

TEST(Routines, EndWithDeactivationAndDestruction)
{
    WaiterWorld s;
    s.c->startRoutine(s.c->WaitGame(0.1f));
    s.c->object().setActive(false);
    // Switching the object back on shows that its routine was ended, not paused: ten more frames
    // leave finished at 0.
    s.c->object().setActive(true);
    s.w.step(10);
    EXPECT_EQ(s.c->finished, 0) << "deactivation ends routines";
    s.c->startRoutine(s.c->WaitGame(0.1f));
    s.w.scene().destroy(&s.c->object());
    s.w.step(10);
    // Asks the scheduler for its total, since the component is gone by now.
    EXPECT_EQ(s.w.scene().routines().count(), 0);
}

TEST(Routines, DisablingTheComponentDoesNotStopThem)
{
    WaiterWorld s;
    s.c->startRoutine(s.c->WaitGame(0.1f));
    s.c->setEnabled(false);
    s.w.step(6);
    EXPECT_EQ(s.c->finished, 1);
}

TEST(Routines, NestedRoutineRunsToItsEndFirst)
{
    WaiterWorld s;
    s.c->startRoutine(s.c->Outer());
    s.w.step(4);
    EXPECT_EQ(s.c->nestedSteps, 0);
    s.w.step(2);
    EXPECT_EQ(s.c->nestedSteps, 2);
    EXPECT_EQ(s.c->finished, 1);
}

TEST(Routines, StoppingItselfEndsAtTheNextWait)
{
    WaiterWorld s;
    s.c->startRoutine(s.c->StopsItself());
    s.w.step(5);
    EXPECT_EQ(s.c->finished, 1);
    EXPECT_EQ(s.w.scene().routines().count(), 0);
}

} // namespace
