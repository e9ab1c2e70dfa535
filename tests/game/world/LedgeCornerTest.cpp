// The hero cannot come to rest on the very corner of a ledge out of reach of its ground probe: it
// would stand there for good, neither on the ground (no walking, no jumping) nor falling. Dropped
// onto a ledge's left corner of the world at several offsets, it ends either standing or fallen.
#include "engine/physics/Body2D.h"
#include "game/player/Collision.h"
#include "game/world/CheckPlayerPos.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <string>

namespace {

// Room 14's left ledge: its left edge at x = -8.8, its top at y = 197.08.
constexpr float kEdgeX = -8.8f, kTopY = 197.08f;

class LedgeCorner : public ::testing::TestWithParam<float> {};

TEST_P(LedgeCorner, TheHeroEndsStandingOrFallen)
{
    test::TestWorld w;
    std::string error;
    ASSERT_TRUE(w.loadWorldPastTheTutorial(error)) << error;
    w.step(2);
    eng::Object* hero = w.find("/Player");
    hero->setPosition({kEdgeX - GetParam(), kTopY + 0.05f, 0});
    hero->getComponent<eng::Body2D>()->setVelocity({0, 0});
    game::CheckPlayerPos::CheckPos = true; // stream in the ledge's room
    w.step(150);
    const bool standing = hero->getComponent<game::Collision>()->onGround;
    const bool fallen = hero->position().y < kTopY - 1;
    EXPECT_TRUE(standing || fallen) << "resting at (" << hero->position().x << ", " << hero->position().y
                                    << ")";
}

INSTANTIATE_TEST_SUITE_P(OffsetsBeyondTheEdge, LedgeCorner,
                         ::testing::Values(0.05f, 0.11f, 0.14f, 0.18f, 0.25f, 0.35f));

} // namespace
