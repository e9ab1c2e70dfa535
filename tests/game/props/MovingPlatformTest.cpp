// The moving platform: its shuttle and waits, and the hero riding it through a reversal and off it.
#include "game/props/MovingPlatform.h"
#include "engine/core/Object.h"
#include "engine/runtime/ValuePath.h"
#include "game/player/HeroFixture.h"
#include "game/props/SlidingScenery.h"

#include <cmath>

namespace {

// A plank 3 wide from (-3, 2) to (3, 2), top at 2.2.
std::string shuttle(float speed, float wait)
{
    // The trailing comma lets callers append further objects. The plank starts exactly on Spot1,
    // so its first stay begins at once.
    return R"({"name":"Spot1","position":[-3,2]},{"name":"Spot2","position":[3,2]},
      {"name":"Plank","layer":"Ground","position":[-3,2],"components":[
        {"type":"Body2D","bodyType":"kinematic"},
        {"type":"BoxCollider","size":[3,0.4]},
        {"type":"MovingPlatform","speed":)" +
           std::to_string(speed) + R"(,"starWaitTime":)" + std::to_string(wait) +
           R"(,"Spot1":"/Spot1","Spot2":"/Spot2"}]},)";
}

// The hero starts 0.1 above the plank's top and lands during the fixture's settling frames, so
// tests find it already riding.
struct Ride : test::HeroFixture {
    eng::Object* plank;
    explicit Ride(float speed = 2, float wait = 1) : HeroFixture(shuttle(speed, wait), {-3, 2.3f})
    {
        plank = w.find("/Plank");
    }
    float plankX() { return plank->position().x; }
};

// Scripts and traces name the hero "/Player" while it rides as the plank's child.
TEST(MovingPlatform, TheRidingHeroKeepsItsNameInScriptsAndTraces)
{
    Ride r;
    eng::Object* hero = r.w.scene().findWithTag("Player");
    ASSERT_EQ(hero->parent(), r.plank);
    // A failed parse is reported with EXPECT because the lambda returns a value, and a fatal
    // ASSERT can be used only in a function returning void.
    auto path = [](const char* text) {
        eng::ValuePath p;
        std::string error;
        EXPECT_TRUE(eng::parseValuePath(text, p, error)) << error;
        return p;
    };
    // No object named Player is at the top level now, yet the short path must still find it and
    // give its world position, not the one relative to the plank.
    const nlohmann::json at = eng::readValue(r.w.scene(), path("/Player.position"));
    ASSERT_TRUE(at.is_array());
    EXPECT_FLOAT_EQ(at[0].get<float>(), hero->position().x);
    EXPECT_EQ(eng::readValue(r.w.scene(), path("/Player:Movement.canMove")), true);
    EXPECT_EQ(eng::readValue(r.w.scene(), path("/Plank/Player.active")), true) << "the full path works too";
    EXPECT_TRUE(eng::readValue(r.w.scene(), path("/Floor/Player.active")).is_null())
        << "a deeper path is exact";
    std::string error;
    // The written position is also in world space. Taken as relative to the plank near x = -3,
    // -2.5 would put the hero near -5.5.
    ASSERT_TRUE(
        eng::writeValue(r.w.scene(), path("/Player.position"), nlohmann::json::array({-2.5, 2.3}), error))
        << error;
    EXPECT_NEAR(hero->position().x, -2.5f, 1e-4);
}

// Compares hero and plank on every frame, so a single frame of slipping or letting go at a
// reversal is caught, not just a wrong final position.
TEST(MovingPlatform, CarriesTheHeroThereAndBackThroughEveryReversal)
{
    Ride r;
    ASSERT_EQ(r.w.find("/Player"), nullptr) << "the hero standing on it rides as its child";
    eng::Object* hero = r.w.scene().findWithTag("Player");
    ASSERT_EQ(hero->parent(), r.plank);
    const float offset = hero->position().x - r.plankX();
    // Starting values outside the track, so the first frame replaces both.
    float lowest = 99, highest = -99;
    bool reversed = false;
    float lastX = r.plankX(), lastDir = 0;
    for (int i = 0; i < 400; ++i) { // 8 s: out to Spot2, back to Spot1, out again
        r.w.step();
        const float x = r.plankX(), dir = x > lastX ? 1.0f : x < lastX ? -1.0f : 0.0f;
        // Frames without movement are left out and lastDir keeps the last real direction. A wait
        // at a marker therefore does not hide the reversal on its two sides.
        if (dir != 0 && lastDir != 0 && dir != lastDir)
            reversed = true;
        if (dir != 0)
            lastDir = dir;
        lastX = x;
        lowest = std::min(lowest, x);
        highest = std::max(highest, x);
        ASSERT_EQ(hero->parent(), r.plank) << "frame " << i;
        EXPECT_NEAR(hero->position().x - x, offset, 0.05f) << "frame " << i;
        EXPECT_NEAR(hero->position().y, 2.2f, 0.1f) << "frame " << i;
    }
    EXPECT_TRUE(reversed);
    // The markers are at -3 and 3. The slack of 0.3 still proves that nearly the whole track was
    // covered.
    EXPECT_LT(lowest, -2.7f);
    EXPECT_GT(highest, 2.7f);
}

TEST(MovingPlatform, AHeroJumpingOffIsLetGoWhereItIsWithoutThePlanksSpeed)
{
    Ride r(3, 0.2f);
    eng::Object* hero = r.w.scene().findWithTag("Player");
    r.w.step(30); // under way
    ASSERT_EQ(hero->parent(), r.plank);
    r.w.key(eng::Input::Key::Jump, true);
    // The jump is charged for 0.4 s while riding, so the hero leaves a plank that is moving.
    r.w.step(20);
    r.w.key(eng::Input::Key::Jump, false);
    const eng::Vec3 before = hero->position();
    r.w.step(1);
    // Letting go may take some frames after the release, so up to ten more are allowed before the
    // parent is checked.
    for (int i = 0; i < 10 && hero->parent(); ++i)
        r.w.step(1);
    EXPECT_EQ(hero->parent(), nullptr) << "a jump off leaves the platform";
    EXPECT_EQ(r.w.find("/Player"), hero) << "back at the top level";
    EXPECT_NEAR(hero->position().x, before.x, 0.2f) << "kept its world position";
    EXPECT_GT(hero->position().y, before.y);
    // A straight jump from a moving plank goes straight up: the plank's speed is not carried.
    EXPECT_NEAR(r.velocity().x, 0.0f, 0.01f);
    const float x = hero->position().x;
    // In these 0.2 s a plank at speed 3 covers about 0.6, far more than the 0.05 the hero may
    // drift.
    r.w.step(10);
    EXPECT_NEAR(hero->position().x, x, 0.05f) << "the plank moves on without the hero";
}

// Frames the plank stands at Spot1 after its first arrival there.
int framesAtSpot1(float wait)
{
    test::TestWorld w;
    // The dummy object closes the list after the fragment's trailing comma. No hero is needed to
    // time the plank.
    w.load("{\"version\":1,\"objects\":[" + shuttle(1, wait) + R"({"name":"Dummy"}]})");
    eng::Object* plank = w.find("/Plank");
    int stay = 0;
    for (int i = 0; i < 1000; ++i) {
        w.step();
        // At speed 1 the plank moves 0.02 a frame, so its first moving frame already passes this
        // limit. A result of 1000 means it never left.
        if (std::abs(plank->position().x + 3) > 0.01f)
            return stay;
        ++stay;
    }
    return stay;
}

// A wait of 2 gives a stay of 1 s, about 50 frames, and a wait of 1 about 25. With 0 or a negative
// wait the plank stays for all 1000 frames.
TEST(MovingPlatform, AStayAtAMarkerLastsHalfItsWait)
{
    struct Case {
        float wait;
        int lo, hi;
    } cases[] = {{2, 48, 52}, {1, 23, 27}, {0, 1000, 1000}, {-1, 1000, 1000}};
    for (const Case& c : cases) {
        const int stay = framesAtSpot1(c.wait);
        EXPECT_GE(stay, c.lo) << "wait " << c.wait;
        EXPECT_LE(stay, c.hi) << "wait " << c.wait;
    }
}

TEST(Clouds, TheFirstWaitAtTheFinishMayBeDrawnLongerOrShorterOnce)
{
    test::TestWorld w;
    w.load(R"({"version":1,"objects":[{"name":"A","position":[0,0,5]},{"name":"B","position":[1,0,5]},
      {"name":"Cloud","position":[0,0],"components":[{"type":"Clouds","speed":100,"starWaitTime":3,
        "startSpot":"/A","finishSpot":"/B","TurnOnRandomTime":true}]}]})");
    eng::Object* cloud = w.find("/Cloud");
    auto* clouds = cloud->getComponent<game::Clouds>();
    // Speed 100 covers 2 units in a frame and the markers are 1 apart, so the cloud is at the
    // finish almost at once and its first wait has been drawn.
    w.step(2);
    EXPECT_TRUE(clouds->RefreshedWT);
    EXPECT_GE(clouds->waitTime, -2.1f);
    EXPECT_LE(clouds->waitTime, 7.0f);
    EXPECT_EQ(cloud->position().z, 0.0f) << "markers' depth is not taken";
    // The longest wait accepted above is 7 s, and 600 frames are 12 s, so the loop outlasts any
    // draw in that range.
    for (int i = 0; i < 600 && cloud->position().x > 0.5f; ++i)
        w.step();
    ASSERT_LT(cloud->position().x, 0.5f) << "jumped back to the start";
    w.step(1); // back at the finish at once
    EXPECT_NEAR(clouds->waitTime, 3.0f, 0.05f) << "later waits are the plain one";
}

} // namespace
