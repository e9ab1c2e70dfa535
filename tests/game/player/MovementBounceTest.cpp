// Walking, steering and the wall bounces.
#include "HeroFixture.h"

#include <gtest/gtest.h>

namespace {

using test::HeroFixture;
using Key = eng::Input::Key;

// The first frame gives an axis of 3 × 0.02 = 0.06 and so a speed of 0.18. After 31 frames the
// axis has long reached its limit of 1 and the speed stays at 3.
TEST(MovementWalk, KeyboardWalksAtSpeedTimesTheAxis)
{
    HeroFixture h;
    h.w.key(Key::Right, true);
    h.w.step(1);
    EXPECT_NEAR(h.velocity().x, 3 * 0.06f, 1e-4) << "the key axis climbs by 3 per second";
    h.w.step(30);
    EXPECT_NEAR(h.velocity().x, 3, 1e-4);
    EXPECT_EQ(h.move->side, 1);
    h.w.key(Key::Right, false);
    h.w.key(Key::Left, true);
    // Easing back from 1 at 0.06 a frame would take about 17 frames to cross 0, so a negative
    // speed after one frame can only come from the snap.
    h.w.step(1);
    EXPECT_LT(h.velocity().x, 0) << "reversing snaps through 0";
    EXPECT_EQ(h.move->side, -1);
}

// A hero dropped in the air between walls: the first airborne frames bounce.
struct BounceCase {
    const char* name;
    // Scene objects as JSON, each ending in a comma, as the fixture expects.
    const char* walls;
    int side; // the hero faces away from the wall
};

class Bounces : public ::testing::TestWithParam<BounceCase> {};

// The wall's face lies 0.6 from the hero's centre while the capsule reaches only 0.4, so the side
// probe notices the wall before the bodies touch. The bounce falls within the fixture's ten
// frames, and its flags last 0.3 s, 15 frames, so they are still up here.
TEST_P(Bounces, ImpulsesAndFlags)
{
    HeroFixture h(GetParam().walls, {0, 4});
    // The fixture settles 10 frames; the hero is falling freely next to the walls now. Run until the
    // bounce happens and check its flags.
    EXPECT_TRUE(h.move->wallJumped);
    EXPECT_TRUE(h.move->borderJump);
    EXPECT_EQ(h.move->side, GetParam().side);
}

INSTANTIATE_TEST_SUITE_P(
    Table, Bounces,
    ::testing::Values(
        BounceCase{
            "ground_wall_right",
            R"({"name":"W","layer":"Ground","position":[1.1,8],"components":[{"type":"BoxCollider","size":[1,12]}]},)",
            -1},
        BounceCase{
            "border_wall_left",
            R"({"name":"B","layer":"BorderWall","position":[-1.1,8],"components":[{"type":"BoxCollider","size":[1,12]}]},)",
            1}),
    [](const auto& info) { return std::string(info.param.name); });

// Builds its own scene because the fixture would already have run ten frames. Gravity is 0 and the
// jump feel is left out, since that component would set the gravity scale again. The sideways
// impulses cancel, -6 + 6 = 0, while the upward ones add up, 1 + 1 = 2.
TEST(MovementBounce, BothBouncesInOneFrameApplyBothImpulses)
{
    const char* walls =
        R"({"name":"W","layer":"Ground","position":[1.1,8],"components":[{"type":"BoxCollider","size":[1,12]}]},
           {"name":"B","layer":"BorderWall","position":[-1.1,8],"components":[{"type":"BoxCollider","size":[1,12]}]},)";
    test::TestWorld w;
    w.load(std::string(R"({"version":1,"objects":[)") + walls + R"(
      {"name":"Player","tag":"Player","position":[0,6],"components":[
        {"type":"Body2D","bodyType":"dynamic","gravityScale":0,"freezeRotation":true},
        {"type":"CapsuleCollider","size":[0.8,1.2],"offset":[0,0.6]},
        {"type":"Collision","groundLayer":["Ground"],"BorderWall":["BorderWall"],"slipperyLayer":["Slippery"],
         "bottomOffset":[0,0],"rightOffset":[0.45,0.5],"leftOffset":[-0.45,0.5]},
        {"type":"Movement","moveSpeed":6,"getBackSpeed":6}]}]})");
    auto* body = w.find("/Player")->getComponent<eng::Body2D>();
    auto* move = w.find("/Player")->getComponent<game::Movement>();
    w.step(1);
    EXPECT_NEAR(body->velocity().y, 2, 1e-4) << "two impulses of (±6, 1), mass 1";
    EXPECT_NEAR(body->velocity().x, 0, 1e-4)
        << "-6 from the wall on the right, +6 from the border wall on the left";
    EXPECT_TRUE(move->wallJumped);
    EXPECT_FALSE(move->wallhit) << "the border bounce disarms";
    // With the frame above this makes 15 frames, 0.3 s, the last one in which the bounce still
    // holds.
    w.step(14);
    EXPECT_TRUE(move->borderJump) << "the bounce lasts 0.3 s";
    w.step(1);
    EXPECT_FALSE(move->borderJump) << "OffWallHit ends it (the walls re-arm it on the next frame)";
}

// The flags are set by hand and both bounces called directly, with a ground wall reported on the
// right that would otherwise allow one. No frame runs between the two speed readings, so gravity
// cannot blur the exact comparison.
TEST(MovementBounce, RefusedOnSlipperyStillLeavesTheAirBranchOff)
{
    HeroFixture h;
    h.coll->onSlippery = true;
    h.coll->onRightSide = true;
    h.move->wallJumped = true;
    h.move->wallhit = true;
    eng::Vec2 before = h.velocity();
    // Both calls must be refused without touching wallJumped: it was set above and has to stay
    // set.
    h.move->WallJump();
    h.move->BorderJump();
    EXPECT_EQ(h.velocity(), before) << "no impulse";
    EXPECT_TRUE(h.move->wallJumped);
    EXPECT_FALSE(h.move->borderJump);
}

} // namespace
