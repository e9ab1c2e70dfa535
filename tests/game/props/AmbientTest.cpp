// Scenery that turns, faces the hero, flickers, or removes itself.
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/render/SpriteRenderer.h"
#include "game/props/FireGlow.h"
#include "game/props/Spinners.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Gives the angle in world space, so a parent's turn is included. The test with a turned parent
// reads localRotation separately for that reason.
float angleOf(eng::Object* o)
{
    return eng::angleZ(o->rotation());
}

// The two components do the same job but name their speed field differently, so each row carries
// the field name for the scene text.
TEST(Spinners, TurnBySpeedDegreesPerSecondPositiveCounterClockwise)
{
    struct Case {
        const char* component;
        const char* field;
        int speed;
        float after1s; // degrees, in (-180, 180]
    } cases[] = {{"RotateObject", "speed", -90, -90},
                 {"RotateObject", "speed", 45, 45},
                 {"RotateScript", "speedRotate", -90, -90},
                 {"RotateScript", "speedRotate", 120, 120}};
    for (const Case& c : cases) {
        SCOPED_TRACE(std::string(c.component) + " " + std::to_string(c.speed));
        test::TestWorld w;
        w.load(std::string(R"({"version":1,"objects":[{"name":"Cog","components":[{"type":")") + c.component +
               R"(",")" + c.field + R"(":)" + std::to_string(c.speed) + "}]}]}");
        // 50 steps of 0.02 s make one second, so the angle in degrees equals the speed. Speeds
        // stay below 180 so that the result does not wrap.
        w.step(50);
        EXPECT_NEAR(angleOf(w.find("/Cog")), c.after1s, 0.05);
    }
}

// In one second the cog turns 90 degrees about itself. The arm's 30 are added only in world space,
// giving 120.
TEST(Spinners, TurnAboutTheirOwnAxisUnderATurnedParent)
{
    test::TestWorld w;
    w.load(R"({"version":1,"objects":[{"name":"Arm","rotation":30,"children":[
      {"name":"Cog","components":[{"type":"RotateObject","speed":90}]}]}]})");
    w.step(50);
    EXPECT_NEAR(eng::angleZ(w.find("/Arm/Cog")->localRotation()), 90, 0.05);
    EXPECT_NEAR(angleOf(w.find("/Arm/Cog")), 120, 0.05);
}

// A statue at the origin, unturned, and a hero at the given place. Both pointers belong to the
// world held in `w`, so they are good only as long as this struct.
struct Facing {
    test::TestWorld w;
    eng::Object* piece;
    eng::Object* hero;
    explicit Facing(float speed, eng::Vec2 heroAt)
    {
        w.load(R"({"version":1,"objects":[{"name":"Hero","position":[)" + std::to_string(heroAt.x) + "," +
               std::to_string(heroAt.y) +
               R"(]},{"name":"Statue","components":[{"type":"RotateObjectTo","Player":"/Hero","speed":)" +
               std::to_string(speed) + "}]}]}");
        piece = w.find("/Statue");
        hero = w.find("/Hero");
    }
};

TEST(RotateObjectTo, SwingsTowardTheHeroWithoutOvershooting)
{
    struct Case {
        const char* what;
        eng::Vec2 hero;
        // The direction from the origin to the hero, in degrees: a hero at (2, -2) is at -45.
        float target;
    } cases[] = {
        {"straight above", {0, 5}, 90}, {"to the left", {-3, 0}, 180}, {"below right", {2, -2}, -45}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        Facing f(2, c.hero);
        float last = 0, moved = 0;
        // Each frame closes only a part of what is left, so the statue nears the target ever more
        // slowly. 200 frames, 4 s, bring it within the 0.1 degrees asked for below.
        for (int i = 0; i < 200; ++i) {
            f.w.step(1);
            const float now = angleOf(f.piece);
            // Every frame closes part of the remaining turn and never passes the target.
            EXPECT_LE(std::fabs(std::remainder(now - c.target, 360)),
                      std::fabs(std::remainder(last - c.target, 360)) + 1e-3);
            // The remainder folds the step into -180 to 180, so passing from 179 to -179 counts as
            // 2 degrees, not 358.
            moved += std::fabs(std::remainder(now - last, 360));
            last = now;
        }
        EXPECT_NEAR(std::remainder(last - c.target, 360), 0, 0.1);
        // The sum of all steps equals the target only for a direct swing. Going 5 degrees too far
        // and back would add 10.
        EXPECT_NEAR(moved, std::fabs(c.target), 0.5) << "one smooth swing, no overshoot and back";
    }
}

// One step must land on the target however large the speed is. Without the clamp the statue would
// be thrown past it.
TEST(RotateObjectTo, AFactorAboveOneIsClampedToTheTarget)
{
    Facing f(1000, {0, 5});
    f.w.step(1);
    EXPECT_NEAR(angleOf(f.piece), 90, 0.01);
    f.hero->setPosition(eng::Vec3(0, -5, 0));
    f.w.step(1);
    // The hero moved from straight above to straight below, a half turn. This check and the next
    // one together pin the angle to -90.
    EXPECT_NEAR(std::fabs(angleOf(f.piece)), 90, 0.01);
    EXPECT_LT(angleOf(f.piece), 0);
}

std::string glow(float lo, float hi)
{
    return R"({"version":1,"objects":[{"name":"Glow","components":[
      {"type":"SpriteRenderer","sprite":"effects/Fire_0","materialColor":[1,0.6,0.2,1]},
      {"type":"FireGlowScipt","minColInt":)" +
           std::to_string(lo) + R"(,"maxColInt":)" + std::to_string(hi) + "}]}]}";
}

TEST(FireGlowScipt, OnlyTheOpacityFlickersWithinItsRange)
{
    test::TestWorld w;
    w.load(glow(0.4f, 0.5f));
    auto* r = w.find("/Glow")->getComponent<eng::SpriteRenderer>();
    // Both start at the opposite end of the range, so the first reading replaces them.
    float lo = 1, hi = 0;
    for (int i = 0; i < 100; ++i) {
        // The step comes before the reading because the scene starts with opacity 1, which would
        // spoil the highest value.
        w.step(1);
        lo = std::min(lo, r->materialColor.a);
        hi = std::max(hi, r->materialColor.a);
        EXPECT_FLOAT_EQ(r->materialColor.r, 1);
        EXPECT_FLOAT_EQ(r->materialColor.g, 0.6f);
        EXPECT_FLOAT_EQ(r->materialColor.b, 0.2f);
    }
    EXPECT_GE(lo, 0.4f);
    EXPECT_LE(hi, 0.5f);
    // The range is 0.1 wide, and the readings must cover at least half of it.
    EXPECT_GT(hi - lo, 0.05f) << "it flickers";
    EXPECT_FLOAT_EQ(r->color.a, 1) << "the tint is the scene's";
}

// A range of no width must give its one value and not fall back to the scene's opacity of 1.
TEST(FireGlowScipt, EqualBoundsHoldTheOpacity)
{
    test::TestWorld w;
    w.load(glow(0.45f, 0.45f));
    w.step(10);
    EXPECT_FLOAT_EQ(w.find("/Glow")->getComponent<eng::SpriteRenderer>()->materialColor.a, 0.45f);
}

TEST(Explodion, RemovesItsObjectAfterOneAndAHalfSecondsOfGameTime)
{
    test::TestWorld w;
    w.load(R"({"version":1,"objects":[{"name":"Puff","components":[{"type":"Explodion"}]}]})");
    // 74 frames are 1.48 s, just short of the limit. The pause that follows would remove the
    // object at once if it counted, and two more frames afterwards reach 1.52 s.
    w.step(74);
    EXPECT_NE(w.find("/Puff"), nullptr);
    w.scene().time().setTimeScale(0);
    w.step(100);
    EXPECT_NE(w.find("/Puff"), nullptr) << "a pause holds it";
    w.scene().time().setTimeScale(1);
    w.step(2);
    EXPECT_EQ(w.find("/Puff"), nullptr);
}

} // namespace
