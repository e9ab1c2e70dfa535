// The hero's control as a player meets it: coming to rest after a walk, bouncing off walls,
// knock-backs on the ground, the keyboard's direction at the full charge, hard landings judged by
// their own fall, and unsafe platforms under ice.
#include "HeroFixture.h"
#include "game/world/ProgressKeys.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using test::Arena;
using test::HeroFixture;
using Key = eng::Input::Key;

// --- Rest after a walk ---------------------------------------------------------------------------

struct RestCase {
    // Becomes the last part of the test's name through the generator at the table, so it may hold
    // only letters, digits and underscores and must be unique there.
    const char* name;
    // Chooses the way the walk is driven: the on-screen button's down and up calls, or the Right
    // key.
    bool touch;
    // Replaces the 6 that the fixture's scene gives the controller, before any input arrives.
    float getBackSpeed;
};

class ComesToRest : public ::testing::TestWithParam<RestCase> {};

// Walks for 50 frames, allows 50 more to stop, then watches 500 frames, which is 10 s. With a
// tolerance of 0.001 over that time, even a leftover speed of 0.0002 units per second would fail.
TEST_P(ComesToRest, AfterASecondOfWalking)
{
    HeroFixture h;
    h.move->getBackSpeed = GetParam().getBackSpeed;
    if (GetParam().touch)
        h.move->RightButton_Down();
    else
        h.w.key(Key::Right, true);
    h.w.step(50);
    if (GetParam().touch)
        h.move->RightButton_Up();
    else
        h.w.key(Key::Right, false);
    h.w.step(50); // the walk runs out
    const float x = h.position().x;
    h.w.step(500);
    EXPECT_NEAR(h.position().x, x, 0.001) << "an idle hero stays where it stopped";
    // The steering value is read by its field name through the type information. It is compared
    // with exactly 0, so a value that keeps swinging in small steps around 0 does not pass.
    const eng::TypeInfo& info = h.move->typeInfo();
    EXPECT_EQ(info.field("inputValue")->get(h.move).get<float>(), 0) << "the steering value settles at 0";
}

INSTANTIATE_TEST_SUITE_P(Table, ComesToRest,
                         ::testing::Values(RestCase{"keyboard", false, 6}, RestCase{"touch", true, 6},
                                           RestCase{"touch_fast_return", true, 10}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Wall bounces --------------------------------------------------------------------------------

struct WallCase {
    const char* name;
    // A scene object as JSON with a comma at its end, because the fixture pastes it in front of
    // further objects.
    const char* wall;
    float wallSide; // +1 when the wall stands on the hero's right
};

class WallBounce : public ::testing::TestWithParam<WallCase> {};

// The hero falls past a tall wall it touches: it bounces once, away from the wall, with the dust at
// the wall, and faces away.
TEST_P(WallBounce, PushesAwayOnceWithTheDustAtTheWall)
{
    // Both kinds of wall run through the same checks, and multiplying by wallSide folds left and
    // right into one comparison.
    const WallCase& c = GetParam();
    HeroFixture h(std::string(c.wall) + R"({"name":"Dust","position":[0,-20]},)", {0, 6});
    // Wired only after the fixture has run its ten settling frames, so a bounce during those
    // frames had no dust to move.
    h.move->FallEffect = h.w.find("/Dust");
    // Start over touching the wall, before the first airborne frame has bounced.
    h.move->resetMotion();
    // Puts the hero back at its start. The wall is 12 high around y 8 and so reaches from 2 to 14,
    // and its face at 0.4 from the centre just meets the capsule's half width of 0.4.
    h.w.find("/Player")->setPosition({0, 6, 0});
    int bounces = 0;
    bool wasBouncing = false;
    float dustX = 0, heroX = 0, firstVx = 0;
    int firstFrame = -1;
    // Ends at the landing or after 150 frames, 3 s, whichever comes first.
    for (int f = 0; f < 150 && !h.coll->onGround; ++f) {
        h.w.step(1);
        // The flag stays up for many frames after one bounce, so only its change from off to on is
        // counted.
        if (h.move->borderJump && !wasBouncing) {
            ++bounces;
            // Speed and places are kept from the first bounce alone, in the very frame it shows,
            // before the hero drifts away from the wall.
            if (firstFrame < 0) {
                firstFrame = f;
                dustX = h.w.find("/Dust")->position().x;
                heroX = h.position().x;
                firstVx = h.velocity().x;
            }
        }
        wasBouncing = h.move->borderJump;
    }
    ASSERT_GE(firstFrame, 0) << "no bounce";
    // For a wall on the right the hero must leave faster than 4 to the left: a speed of -6 gives
    // -6 × 1 = -6. For a wall on the left, 6 × -1 gives the same -6.
    EXPECT_LT(firstVx * c.wallSide, -4) << "the impulse points away from the wall";
    EXPECT_GT((dustX - heroX) * c.wallSide, 0) << "the dust stands at the wall";
    EXPECT_EQ(float(h.move->side), -c.wallSide) << "the hero faces away from the wall";
    EXPECT_EQ(bounces, 1) << "one touch, one bounce";
}

INSTANTIATE_TEST_SUITE_P(
    Table, WallBounce,
    ::testing::Values(
        WallCase{
            "ground_wall_right",
            R"({"name":"W","layer":"Ground","position":[0.9,8],"components":[{"type":"BoxCollider","size":[1,12]}]},)",
            1},
        WallCase{
            "ground_wall_left",
            R"({"name":"W","layer":"Ground","position":[-0.9,8],"components":[{"type":"BoxCollider","size":[1,12]}]},)",
            -1},
        WallCase{
            "border_wall_right",
            R"({"name":"B","layer":"BorderWall","position":[0.9,8],"components":[{"type":"BoxCollider","size":[1,12]}]},)",
            1},
        WallCase{
            "border_wall_left",
            R"({"name":"B","layer":"BorderWall","position":[-0.9,8],"components":[{"type":"BoxCollider","size":[1,12]}]},)",
            -1}),
    [](const auto& info) { return std::string(info.param.name); });

// --- Knock-backs on the ground -------------------------------------------------------------------

struct KnockCase {
    const char* name;
    const char* tag;
    bool walking;
    // Worked out from the speed before the hit: a laser on a walking hero gives 3 + (50 - 3) ×
    // 0.16 = 10.52, on a standing one 50 × 0.16 = 8.
    float vx; // right after the hit
};

class GroundKnockBack : public ::testing::TestWithParam<KnockCase> {};

// The Right key stays down through the hit, so the walk would pull the speed back to 3 if the hit
// reaction did not hold it off. The speed is checked after the two frames of the hit and once more
// 15 frames later.
TEST_P(GroundKnockBack, ShowsAsInTheAir)
{
    const KnockCase& c = GetParam();
    Arena a;
    if (c.walking) {
        a.w.key(Key::Right, true);
        a.w.step(40);
        // The expected speeds of the walking cases start from 3, so the test stops here if the
        // walk has not reached it.
        ASSERT_NEAR(a.velocity().x, 3, 1e-3);
    }
    // The same tags act differently in the air, so the hero must be standing when the hit arrives.
    ASSERT_TRUE(a.coll->onGround);
    a.hit(c.tag);
    EXPECT_NEAR(a.velocity().x, c.vx, 0.3) << "the push, not the walk, sets the speed";
    a.w.step(15);
    EXPECT_NEAR(a.velocity().x, c.vx, 0.3) << "and keeps it while the hit reaction lasts";
}

// Pushes blend by 8 × 0.02 toward +40 or +50; the hops of a ground enemy and the sniper stop the hero.
INSTANTIATE_TEST_SUITE_P(Table, GroundKnockBack,
                         ::testing::Values(KnockCase{"laser_standing", "Laser", false, 50 * 0.16f},
                                           KnockCase{"laser_walking", "Laser", true, 3 + 47 * 0.16f},
                                           KnockCase{"bullet_walking", "Bullet", true, 3 + 37 * 0.16f},
                                           KnockCase{"orcat_walking", "OrCat", true, 0},
                                           KnockCase{"sniper_walking", "SniperBullet", true, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- The full charge with a direction held -------------------------------------------------------

struct ChargeDirCase {
    const char* name;
    Key key; // Key::Count: none
    bool touchRight;
    // Also selects the check: 0 asks for a straight launch, 1 and -1 for one to the right or left.
    float sign; // of the launch's horizontal speed
};

class FullChargeDirection : public ::testing::TestWithParam<ChargeDirCase> {};

// Jump goes down one frame before the direction, so the charge begins on a hero that stands still.
// The key is never released: the launch has to come by itself when the charge is full.
TEST_P(FullChargeDirection, LeavesTheWayTheDirectionPoints)
{
    const ChargeDirCase& c = GetParam();
    HeroFixture h;
    h.w.key(Key::Jump, true);
    h.w.step(1);
    if (c.key != Key::Count)
        h.w.key(c.key, true);
    if (c.touchRight)
        h.move->RightButton_Down();
    float vx = 0;
    for (int f = 0; f < 150; ++f) {
        h.w.step(1);
        // An upward speed above 20 marks the launch, and the horizontal speed is taken in that
        // first frame, before steering in the air can change it.
        if (h.velocity().y > 20) {
            vx = h.velocity().x;
            break;
        }
    }
    if (c.sign == 0)
        EXPECT_NEAR(vx, 0, 1e-4);
    else
        EXPECT_GT(vx * c.sign, 2) << "a directional full charge";
}

INSTANTIATE_TEST_SUITE_P(Table, FullChargeDirection,
                         ::testing::Values(ChargeDirCase{"key_right", Key::Right, false, 1},
                                           ChargeDirCase{"key_left", Key::Left, false, -1},
                                           ChargeDirCase{"touch_right", Key::Count, true, 1},
                                           ChargeDirCase{"none", Key::Count, false, 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Hard landings judged by their own fall ------------------------------------------------------

struct FallCase {
    const char* name;
    const char* tag; // what sends the falling hero up again; empty: nothing
    // The count of failures expected in the preferences; above 0 it also means that the hero must
    // have been stunned.
    int fails;
};

class HardLanding : public ::testing::TestWithParam<FallCase> {};

// The hero drops from y 14 until its fall counts as fast, and is struck, if the case has a tag,
// once it is at y 3 or lower. A hero sent up again lands from a new and shorter fall, so the
// earlier speed must not be charged to that landing.
TEST_P(HardLanding, OnlyTheFallThatEndsInIt)
{
    const FallCase& c = GetParam();
    Arena a("", {0, 14});
    const eng::TypeInfo& info = a.move->typeInfo();
    // Reads the controller's field by name at each call, so the loop below sees the current value.
    auto falling = [&] { return info.field("isFalling")->get(a.move).get<bool>(); };
    for (int f = 0; f < 200 && !falling(); ++f)
        a.w.step(1);
    ASSERT_TRUE(falling()) << "the drop passes 18 units per second";
    while (a.position().y > 3)
        a.w.step(1);
    if (*c.tag)
        a.hit(c.tag);
    bool stunned = false;
    for (int f = 0; f < 200; ++f) {
        a.w.step(1);
        // Gathered over all 200 frames, since the stun is short and would be over by the time of
        // the checks.
        stunned = stunned || a.move->Stunned;
    }
    EXPECT_EQ(game::get(a.w.prefs(), game::keys::Fail), c.fails);
    EXPECT_EQ(stunned, c.fails > 0);
}

INSTANTIATE_TEST_SUITE_P(Table, HardLanding,
                         ::testing::Values(FallCase{"fast_fall", "", 1}, FallCase{"knocked_up", "Bullet", 0},
                                           FallCase{"thrown_up", "SniperBullet", 0}),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Unsafe platforms under ice ------------------------------------------------------------------

struct UnsafeCase {
    const char* name;
    const char* floorTag;
    // Whether the platform must still count as unsafe once the ice is gone, with only the floor's
    // tag left to decide it.
    bool unsafeAfter;
};

class LeavingIce : public ::testing::TestWithParam<UnsafeCase> {};

// The floor under test has its top at -0.45 + 0.5 = 0.05, just above the fixture's floor at 0, so
// the hero stands on the tagged box. The ice is a trigger around its feet.
TEST_P(LeavingIce, KeepsAnUnsafePlatformUnsafe)
{
    const UnsafeCase& c = GetParam();
    Arena a(
        std::string(
            R"({"name":"Ice","tag":"Slippery","position":[0,0.5],"components":[{"type":"BoxCollider","size":[3,2],"isTrigger":true}]},
               {"name":"Under","tag":")") +
        c.floorTag +
        R"(","layer":"Ground","position":[0,-0.45],"components":[{"type":"BoxCollider","size":[20,1]}]},)");
    // On the ice each case starts out unsafe, even the plain floor, so the later difference comes
    // from the floor alone.
    EXPECT_TRUE(game::Movement::UnsavePlatform);
    a.w.find("/Ice")->setActive(false);
    a.w.step(2);
    EXPECT_FALSE(a.move->slippery);
    EXPECT_EQ(game::Movement::UnsavePlatform, c.unsafeAfter);
    if (c.unsafeAfter) {
        // With this floor gone the hero drops 0.05 onto the fixture's untagged one, which has to
        // clear the flag. The flag is static, shared by all heroes, and does not go away with this
        // one.
        a.w.find("/Under")->setActive(false);
        a.w.step(2);
        EXPECT_FALSE(game::Movement::UnsavePlatform) << "off the platform, saving is allowed again";
    }
}

INSTANTIATE_TEST_SUITE_P(Table, LeavingIce,
                         ::testing::Values(UnsafeCase{"unsafe_platform", "UnsavePlatform", true},
                                           UnsafeCase{"boss_unsafe_platform", "BossUnsavePlatform", true},
                                           UnsafeCase{"plain_floor", "Untagged", false}),
                         [](const auto& info) { return std::string(info.param.name); });

} // namespace
