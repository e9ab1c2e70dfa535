// How many physics steps a frame runs, at what length, and that the world moves by exactly those.
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace physics_test;

class StepCounter : public eng::Component {
    EMBER_COMPONENT(StepCounter)
public:
    int steps = 0;
    void physicsUpdate() override { ++steps; }
    static void describe(eng::TypeBuilder<StepCounter>&) {}
};

// A body gliding at 1 unit per second with a step counter on it.
constexpr const char* kScene = R"({"version":1,"objects":[{"name":"B","components":[
    {"type":"Body2D","gravityScale":0,"velocity":[1,0]},{"type":"CircleCollider"},{"type":"StepCounter"}]}]})";

struct Case {
    const char* name;
    float frameSeconds;
    float timeScale;
    float fixedStep;
    int frames;
    int steps;
};

class StepsPerFrame : public ::testing::TestWithParam<Case> {};

TEST_P(StepsPerFrame, CountsWholeStepsOfGameTime)
{
    const Case& c = GetParam();
    World w([](eng::TypeRegistry& t) { t.add<StepCounter>(); });
    ASSERT_TRUE(w.load(kScene));
    w.scene().time().setTimeScale(c.timeScale);
    w.scene().time().setFixedDeltaTime(c.fixedStep);
    w.step(c.frames, c.frameSeconds);
    EXPECT_EQ(w.get<StepCounter>("/B")->steps, c.steps);
    EXPECT_NEAR(w.pos("/B").x, c.steps * c.fixedStep, 1e-5) << "the body moved by exactly those steps";
}

const Case kCases[] = {
    {"one_step_per_frame", 0.02f, 1, 0.02f, 10, 10},
    {"half_speed_every_other_frame", 0.02f, 0.5f, 0.02f, 10, 5},
    {"paused_no_steps", 0.02f, 0, 0.02f, 10, 0},
    {"long_frames_carry_the_rest", 0.05f, 1, 0.02f, 10, 25},
    {"short_frames_add_up", 0.01f, 1, 0.02f, 10, 5},
    {"slow_motion", 0.02f, 0.25f, 0.02f, 40, 10},
    {"frame_capped_at_a_third_of_a_second", 1.0f, 1, 0.02f, 1, 16},
    // Slow motion's 0.001 s step keeps up with game time, even in the longest frame.
    {"slow_step_at_30_fps", 1.0f / 30, 1, 0.001f, 30, 1000},
    {"slow_step_in_the_longest_frame", 1.0f, 1, 0.001f, 1, 333},
    // Only a runaway frame (a far smaller step) is cut.
    {"runaway_frame_cut_at_400_steps", 1.0f, 1, 0.0001f, 1, 400},
};

INSTANTIATE_TEST_SUITE_P(Table, StepsPerFrame, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(StepTiming, ChangedFixedStepIsUsedFromTheNextStep)
{
    World w([](eng::TypeRegistry& t) { t.add<StepCounter>(); });
    ASSERT_TRUE(w.load(kScene));
    w.body("/B")->setGravityScale(1);
    w.step(5);
    const float vy = w.body("/B")->velocity().y;
    w.scene().time().setFixedDeltaTime(0.01f);
    w.step(1);
    EXPECT_EQ(w.get<StepCounter>("/B")->steps, 7) << "two steps in a frame of 0.02 s";
    EXPECT_NEAR(w.pos("/B").x, 0.12f, 1e-5);
    EXPECT_NEAR(w.body("/B")->velocity().y - vy, -9.81f * 0.02f, 1e-4) << "two steps of 0.01 s of gravity";
}

} // namespace
