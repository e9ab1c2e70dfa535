// The charged jump: taps, charge levels, the automatic full charge, releases and jump targets.
#include "HeroFixture.h"

#include <gtest/gtest.h>

namespace {

using test::HeroFixture;
using Key = eng::Input::Key;

// The fixture has already run its settling frames, so the grounded state can be checked without a
// step. The vertical speed gets a wider tolerance than the horizontal one.
TEST(MovementJump, StandsStillOnTheFloorAtRest)
{
    HeroFixture h;
    EXPECT_TRUE(h.coll->onGround);
    EXPECT_TRUE(h.move->canMove);
    EXPECT_NEAR(h.velocity().x, 0, 1e-4);
    EXPECT_NEAR(h.velocity().y, 0, 0.05);
}

// Level 5 is the level a jump starts from, before any charge step is done.
// TapFromRestGoesAtFourPointThree covers the directional form of this jump.
TEST(MovementJump, ATapJumpsAtLevelFive)
{
    HeroFixture h;
    h.keyboardJump(1);
    EXPECT_FLOAT_EQ(h.velocity().y, 8);
    EXPECT_NEAR(h.velocity().x, 0, 1e-5) << "a straight jump blends toward 0";
    EXPECT_EQ(h.move->jumpForce, 5);
}

struct LevelCase {
    float level;
    // Also sets the horizontal blend: from rest the hero gets upward × 0.02 of its target, so 8
    // gives the factor 0.16 and 26 gives 0.52.
    float upward;
    float horizontal; // from rest, directional release facing right, 0.02 s step
};

class ChargeLevels : public ::testing::TestWithParam<LevelCase> {};

// Charges by holding the key, then releases it together with a direction. The level has to match
// the row exactly, because both expected speeds depend on it.
TEST_P(ChargeLevels, DirectionalReleaseFromRest)
{
    HeroFixture h;
    h.w.key(Key::Jump, true);
    int frames = 0;
    // The level rises by 2 a step, so the loop can stop on an odd level such as 7 or 11. The cap
    // of 200 frames ends the test if the charge stalls.
    while (h.move->jumpForce < GetParam().level && frames < 200) {
        h.w.step(1);
        ++frames;
    }
    ASSERT_EQ(h.move->jumpForce, GetParam().level);
    EXPECT_TRUE(h.move->Sit);
    // The direction is pressed only now, in the same frame as the release, which is enough to make
    // the jump directional.
    h.w.key(Key::Right, true);
    h.w.key(Key::Jump, false);
    h.w.step(1);
    EXPECT_FLOAT_EQ(h.velocity().y, GetParam().upward);
    EXPECT_NEAR(h.velocity().x, GetParam().horizontal, 0.05);
    EXPECT_EQ(h.move->XOn, 1);
}

// Level 23: target 25 × (1/1.5) ≈ 16.7, blend 20 × 0.02 = 0.4 → 6.7. Level 5 is the tap: 26.7 × 0.16 ≈ 4.3.
INSTANTIATE_TEST_SUITE_P(Table, ChargeLevels,
                         ::testing::Values(LevelCase{7, 8, 40 / 1.5f * 0.16f},
                                           LevelCase{11, 10, 35 / 1.5f * 0.2f},
                                           LevelCase{17, 15, 30 / 1.5f * 0.3f},
                                           LevelCase{23, 20, 25 / 1.5f * 0.4f},
                                           LevelCase{29, 26, 20 / 1.5f * 0.52f}));

// Covers level 5, which the table leaves out. The step between press and release gives the press a
// frame of its own. The expected speed is 40 / 1.5 × 0.16 ≈ 4.27.
TEST(MovementJump, TapFromRestGoesAtFourPointThree)
{
    HeroFixture h;
    h.w.key(Key::Jump, true);
    h.w.step(1);
    h.w.key(Key::Right, true);
    h.w.key(Key::Jump, false);
    h.w.step(1);
    EXPECT_FLOAT_EQ(h.velocity().y, 8);
    EXPECT_NEAR(h.velocity().x, 4.27, 0.02);
}

enum class Control { Keyboard, Touch };

class FullCharge : public ::testing::TestWithParam<Control> {};

// Neither control is ever released here, so the launch can only come from the charge itself.
// Keyboard and touch must give the same speed within the same range of frames.
TEST_P(FullCharge, FiresByItselfAfterLevel35)
{
    HeroFixture h;
    if (GetParam() == Control::Keyboard)
        h.w.key(Key::Jump, true);
    else
        h.move->JumpButton_Down();
    int frames = 0;
    float lastUp = 0;
    while (frames < 150) {
        h.w.step(1);
        ++frames;
        // A resting hero is near 0 and the full jump starts at 26, so 20 singles out the launch
        // frame. If it never comes, lastUp stays 0 and the check below fails.
        if (h.velocity().y > 20) {
            lastUp = h.velocity().y;
            break;
        }
    }
    EXPECT_FLOAT_EQ(lastUp, 26) << "the full charge fires with upward speed 26";
    // From level 5, 15 steps of 2 reach 35. Each takes 5 frames of 0.02 s plus one more, about 90
    // in all, which lies between the two bounds.
    EXPECT_GT(frames, 75) << "15 charge steps of 0.1 s and a frame each";
    EXPECT_LT(frames, 100);
}

INSTANTIATE_TEST_SUITE_P(Both, FullCharge, ::testing::Values(Control::Keyboard, Control::Touch));

TEST(MovementJump, TouchPressAndReleaseBeforeAFrameAreDropped)
{
    HeroFixture h;
    h.move->JumpButton_Down();
    h.move->JumpButton_Up();
    // The extra frames show that neither the press nor the release is kept and acted on later.
    h.w.step(5);
    EXPECT_FALSE(h.move->JumpBUp);
    EXPECT_FALSE(h.move->Sit);
    EXPECT_NEAR(h.velocity().y, 0, 0.05);
}

struct TouchRelease {
    const char* name;
    bool left, right;
    // 0 for a straight jump, 1 for a directional one. It carries no sign: the left row also has 1,
    // and its direction comes from the side.
    float xOn;
    int sideAfter;
};

class TouchReleases : public ::testing::TestWithParam<TouchRelease> {};

TEST_P(TouchReleases, StraightOrDirectional)
{
    HeroFixture h;
    h.move->JumpButton_Down();
    // With the one step further down, the hold lasts 0.08 s, less than a 0.1 s charge step, so the
    // release is still a tap.
    h.w.step(3);
    if (GetParam().left)
        h.move->LeftButton_Down();
    if (GetParam().right)
        h.move->RightButton_Down();
    h.w.step(1); // the held direction turns the crouching hero first
    h.move->JumpButton_Up();
    h.w.step(1);
    EXPECT_EQ(h.move->XOn, GetParam().xOn);
    EXPECT_FLOAT_EQ(h.velocity().y, 8);
    EXPECT_EQ(h.move->side, GetParam().sideAfter);
    // The side supplies the sign: a left release gives 26.7 × 0.16 × -1 ≈ -4.27. With both buttons
    // held the hero keeps facing right and jumps that way.
    if (GetParam().xOn == 0)
        EXPECT_NEAR(h.velocity().x, 0, 1e-5);
    else
        EXPECT_NEAR(h.velocity().x, 40 / 1.5f * 0.16f * float(GetParam().sideAfter), 0.02);
}

INSTANTIATE_TEST_SUITE_P(Table, TouchReleases,
                         ::testing::Values(TouchRelease{"neither", false, false, 0, 1},
                                           TouchRelease{"right", false, true, 1, 1},
                                           TouchRelease{"left", true, false, 1, -1},
                                           TouchRelease{"both_keep_facing", true, true, 1, 1}),
                         [](const auto& info) { return std::string(info.param.name); });

// No step is run, because the call itself must refuse the release rather than leave it for the
// next frame.
TEST(MovementJump, ReleaseWhileNotCrouchedDoesNothing)
{
    HeroFixture h;
    h.move->JumpButton_Up();
    EXPECT_FALSE(h.move->JumpBUp);
}

struct TargetCase {
    const char* name;
    bool jumpBox, cliff, rightSide, leftSide;
    int side;
    // The horizontal speed the jump blends toward. The test sees 0.16 of it, so 40 shows up as 6.4
    // and 40 / 1.5 as about 4.27.
    float expectedTarget; // XForce 40, XOn 1
};

class JumpTargets : public ::testing::TestWithParam<TargetCase> {};

// Sets the contact flags by hand and calls Jump directly, with no step before the check that could
// recompute them. The rows fix the priority: the jump box beats the cliff, and the cliff beats a
// plain wall.
TEST_P(JumpTargets, FirstMatchWins)
{
    HeroFixture h;
    const TargetCase& c = GetParam();
    h.move->JumpBox = c.jumpBox;
    h.coll->onCliff = c.cliff;
    h.coll->onRightSide = c.rightSide;
    h.coll->onLeftSide = c.leftSide;
    h.move->side = c.side;
    h.move->XOn = 1;
    h.body->setVelocity({0, 0});
    // Beside a right wall the vector is mirrored. Facing right there gives x = -1 / 1.5 and a
    // target of -26.7; facing left flips it to +26.7. The cliff_left and jumpbox_wall_right rows
    // end up opposite to this vector, so those two cases do not follow it.
    eng::Vec2 a = c.rightSide ? eng::Vec2(-1, 0) : eng::Vec2(1, 0);
    h.move->Jump((a * float(c.side) + eng::Vec2(0, 1)) / 1.5f, 0);
    EXPECT_NEAR(h.velocity().x, c.expectedTarget * 0.16f, 1e-4);
}

INSTANTIATE_TEST_SUITE_P(
    Table, JumpTargets,
    ::testing::Values(
        TargetCase{"open_right", false, false, false, false, 1, 40 / 1.5f},
        TargetCase{"wall_right_facing_right_goes_left", false, false, true, false, 1, -40 / 1.5f},
        TargetCase{"wall_right_facing_left_goes_right", false, false, true, false, -1, 40 / 1.5f},
        TargetCase{"cliff_right_whatever_facing", false, true, true, false, -1, 40},
        TargetCase{"cliff_left", false, true, false, true, 1, -40},
        TargetCase{"jumpbox_wall_right", true, true, true, false, 1, 40 / 1.5f}),
    [](const auto& info) { return std::string(info.param.name); });

// A tap leaves the charge step it began still waiting. That step ends in the air, raises the level
// from 5 to 7 for one frame, and must not carry over into the next jump.
TEST(MovementJump, WaitingChargeStepCompletesAfterTheJump)
{
    HeroFixture h;
    h.keyboardJump(1);
    // The checks inside the loop run only if level 7 is seen, so this flag keeps the test from
    // passing without them.
    bool sawSeven = false;
    for (int i = 0; i < 10; ++i) {
        h.w.step(1);
        if (h.move->jumpForce == 7) {
            sawSeven = true;
            EXPECT_TRUE(h.move->GetThePower);
            h.w.step(1);
            EXPECT_EQ(h.move->jumpForce, 5) << "the next airborne frame drops the level back";
            break;
        }
    }
    EXPECT_TRUE(sawSeven);
}

TEST(MovementJump, SlipperyCrouchKeepsXFreeAndAddsNoForce)
{
    // The fragment ends with a comma because the fixture puts its own objects after it. The
    // trigger spans y from -0.5 to 1.5, so the hero stands inside it from the start.
    HeroFixture h(R"({"name":"Ice","tag":"Slippery","position":[0,0.5],
                      "components":[{"type":"BoxCollider","size":[6,2],"isTrigger":true}]},)");
    EXPECT_TRUE(h.move->slippery);
    // This flag is static, so it belongs to the class and not to this hero.
    EXPECT_TRUE(game::Movement::UnsavePlatform);
    h.body->setVelocity({1, 0});
    h.w.key(Key::Jump, true);
    h.w.step(1);
    EXPECT_TRUE(h.move->Sit);
    EXPECT_FALSE(h.body->freezePositionX());
    EXPECT_FALSE(h.move->canMove);
}

// A jump pressed just before a hold (a portrait dialogue, a stun) and let go during it is never seen
// as a release: once the hold ends the hero stands up, without a jump, and walks again.
TEST(MovementJump, AJumpLetGoWhileHeldEndsTheCrouchWithoutAJump)
{
    test::HeroFixture h;
    h.w.key(eng::Input::Key::Jump, true);
    h.w.step(5);
    ASSERT_TRUE(h.move->Sit);
    h.move->Stunned = true;
    h.w.step(1);
    h.w.key(eng::Input::Key::Jump, false);
    h.w.step(30);
    h.move->Stunned = false;
    h.w.step(2);
    EXPECT_FALSE(h.move->Sit) << "no crouch is left with nothing held";
    EXPECT_LT(h.velocity().y, 0.5f) << "and no jump comes of it";
    const float x = h.position().x;
    h.w.key(eng::Input::Key::Left, true);
    h.w.step(30);
    EXPECT_LT(h.position().x, x - 0.5f) << "the hero walks again";
}

} // namespace
