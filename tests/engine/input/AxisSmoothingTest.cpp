// The key-driven axes move toward the held direction by 3 per second, back to 0 by 3 per second,
// and snap to 0 when the direction reverses; raw values and sticks are not smoothed.
#include "engine/input/Input.h"

#include <gtest/gtest.h>
#include <vector>

using eng::Input;

namespace {

struct Step {
    bool left, right;
    float expected; // "Horizontal" after the update
};

struct Case {
    const char* name;
    std::vector<Step> steps; // 0.1 s each
};

TEST(AxisSmoothing, HoldReleaseReverse)
{
    const Case cases[] = {
        {"hold right climbs to 1", {{0, 1, 0.3f}, {0, 1, 0.6f}, {0, 1, 0.9f}, {0, 1, 1.0f}, {0, 1, 1.0f}}},
        {"release falls back to 0", {{0, 1, 0.3f}, {0, 1, 0.6f}, {0, 0, 0.3f}, {0, 0, 0.0f}, {0, 0, 0.0f}}},
        {"reverse snaps to 0, then climbs the other way",
         {{0, 1, 0.3f}, {0, 1, 0.6f}, {0, 1, 0.9f}, {1, 0, -0.3f}, {1, 0, -0.6f}}},
        {"reverse from the left", {{1, 0, -0.3f}, {0, 1, 0.3f}}},
        {"both keys cancel and fall back", {{0, 1, 0.3f}, {0, 1, 0.6f}, {1, 1, 0.3f}, {1, 1, 0.0f}}},
        {"a tap shorter than a frame still moves", {{0, 1, 0.3f}, {0, 0, 0.0f}}},
    };
    for (const Case& c : cases) {
        Input in;
        int i = 0;
        for (const Step& s : c.steps) {
            in.beginFrame();
            in.setKey(Input::Key::Left, s.left);
            in.setKey(Input::Key::Right, s.right);
            in.update(0.1f);
            EXPECT_NEAR(in.getAxis("Horizontal"), s.expected, 1e-5f) << c.name << ", step " << i;
            EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), float(int(s.right) - int(s.left)))
                << c.name << ", step " << i;
            ++i;
        }
    }
}

TEST(AxisSmoothing, VerticalFollowsUpAndDownTheSameWay)
{
    Input in;
    in.setKey(Input::Key::Down, true);
    in.update(0.25f);
    EXPECT_NEAR(in.getAxis("Vertical"), -0.75f, 1e-5f);
    EXPECT_FLOAT_EQ(in.getAxisRaw("Vertical"), -1.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.0f);
    EXPECT_FLOAT_EQ(in.getAxis("Nonsense"), 0.0f);
}

TEST(AxisSmoothing, SticksAreNotSmoothed)
{
    Input in;
    in.setStick(eng::Vec2(0.5f, -1.0f));
    in.update(0.01f);
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.5f);
    EXPECT_FLOAT_EQ(in.getAxis("Vertical"), -1.0f);
    EXPECT_FLOAT_EQ(in.getAxisRaw("Horizontal"), 0.5f);
    // A held key wins over a weaker stick once it has climbed past it.
    in.setKey(Input::Key::Left, true);
    in.update(0.1f);
    EXPECT_FLOAT_EQ(in.getAxis("Horizontal"), 0.5f);
    in.update(0.2f);
    EXPECT_NEAR(in.getAxis("Horizontal"), -0.9f, 1e-5f);
}

} // namespace
