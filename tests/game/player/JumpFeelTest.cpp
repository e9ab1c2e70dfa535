// Jump feel, the animation bridge's mirroring and the health bar.
#include "HeroFixture.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Slider.h"
#include "game/player/AnimationScript.h"
#include "game/player/HealthBar.h"

#include <gtest/gtest.h>

namespace {

struct GravityCase {
    float vy;
    // The scale expected after one physics step at that speed.
    float scale;
};

class Gravity : public ::testing::TestWithParam<GravityCase> {};

// The body starts with scale 0, a value no case expects, so a match shows that the jump component
// wrote it. Without gravity the speed is also still the given one when it is judged.
TEST_P(Gravity, ScaleByVerticalSpeed)
{
    test::TestWorld w;
    w.load(R"({"version":1,"objects":[{"name":"B","components":[
        {"type":"Body2D","bodyType":"dynamic","gravityScale":0},{"type":"CircleCollider","radius":0.2},
        {"type":"BetterJumping"}]}]})");
    auto* body = w.find("/B")->getComponent<eng::Body2D>();
    body->setVelocity({0, GetParam().vy});
    w.step(1); // one physics step
    EXPECT_FLOAT_EQ(body->gravityScale(), GetParam().scale);
}

// Speeds close to 0 keep the normal scale: 0 and 0.05 both give 1. At 0.2 the direction matters, 2
// on the way up and 2.5 on the way down, with no jump key held.
INSTANTIATE_TEST_SUITE_P(Table, Gravity,
                         ::testing::Values(GravityCase{0.05f, 1}, GravityCase{0.2f, 2},
                                           GravityCase{-0.2f, 2.5f}, GravityCase{0, 1}));

// Only 1 shows the picture unmirrored; 0 and even 2 mirror it just as -1 does. The result is read
// without running a frame, so Flip must act at once.
TEST(AnimationBridge, AnySideOtherThanPlusOneMirrors)
{
    test::TestWorld w;
    w.load(
        R"({"version":1,"objects":[{"name":"Pic","components":[{"type":"SpriteRenderer"},{"type":"AnimationScript"}]}]})");
    auto* bridge = w.find("/Pic")->getComponent<game::AnimationScript>();
    auto* sr = w.find("/Pic")->getComponent<eng::SpriteRenderer>();
    const std::pair<int, bool> cases[] = {{1, false}, {0, true}, {-1, true}, {2, true}};
    for (auto [side, mirrored] : cases) {
        bridge->Flip(side);
        EXPECT_EQ(sr->flipX, mirrored) << side;
    }
}

// The bar starts at 3 of 5, so reading 10 twice after MaxHealth(10) shows that it raises the limit
// and the value together. SetHealth(4) then lowers the value. No frame runs in between.
TEST(HealthBar, MaxHealthFillsTheBar)
{
    test::TestWorld w;
    w.load(R"({"version":1,"objects":[{"name":"Canvas","components":[{"type":"Canvas"}],"children":[
        {"name":"Bar","components":[{"type":"UiRect"},{"type":"Slider","minValue":0,"maxValue":5,"value":3},
          {"type":"HealthBar","slider":".:Slider"}]}]}]})");
    auto* bar = w.find("/Canvas/Bar")->getComponent<game::HealthBar>();
    auto* slider = w.find("/Canvas/Bar")->getComponent<eng::Slider>();
    EXPECT_EQ(slider->value(), 3);
    bar->MaxHealth(10);
    EXPECT_EQ(slider->maxValue(), 10);
    EXPECT_EQ(slider->value(), 10);
    bar->SetHealth(4);
    EXPECT_EQ(slider->value(), 4);
}

} // namespace
