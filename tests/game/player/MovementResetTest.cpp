// resetMotion: a hero moved by hand starts from rest, whatever it was doing.
#include "HeroFixture.h"

#include <gtest/gtest.h>

namespace {

using test::HeroFixture;
using Key = eng::Input::Key;

TEST(MovementReset, AnInterruptedChargeLeavesNothingBehind)
{
    HeroFixture h;
    h.w.key(Key::Jump, true);
    h.w.step(14); // two charge steps done, the third waiting
    ASSERT_EQ(h.move->jumpForce, 9);
    ASSERT_TRUE(h.move->Sit);
    h.w.key(Key::Jump, false);
    h.w.engine().input().beginFrame(); // the release edge is not seen: the hero is reset instead
    h.move->resetMotion();
    h.w.find("/Player")->setPosition({3, 0, 0});
    h.w.step(20); // past the waiting charge step
    EXPECT_EQ(h.move->jumpForce, 5) << "the waiting charge step was stopped";
    EXPECT_TRUE(h.move->GetThePower);
    EXPECT_FALSE(h.move->Sit);
    EXPECT_FALSE(h.move->HOHO);
    EXPECT_FALSE(h.body->freezePositionX());
    EXPECT_TRUE(h.move->canMove);
    EXPECT_NEAR(h.position().x, 3, 1e-4);
    EXPECT_NEAR(h.velocity().y, 0, 0.05);
}

TEST(MovementReset, AHardLandingsStunAndFallAreCleared)
{
    HeroFixture h("", {0, 12});
    h.w.step(60); // a fall of 12 units: a hard landing
    ASSERT_TRUE(h.move->Stunned);
    h.move->resetMotion();
    EXPECT_FALSE(h.move->Stunned);
    h.w.step(1);
    EXPECT_TRUE(h.move->canMove) << "the hero walks again at once";
    h.w.step(30);
    EXPECT_FALSE(h.move->Stunned) << "no stun routine comes back";
}

} // namespace
