// Static scenery (objects marked "static") shares one body of the physics world: however many zones a
// world has, it adds one body, and the zones still behave like any static collider: events, moves by
// code, layer changes, a body added above them, switching off.
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>
#include <string>

namespace {

using namespace physics_test;
using eng::Vec2;
using Lines = std::vector<std::string>;

// A row of `n` static trigger zones along x (Zone0 at x = 0, one unit apart) and a ball at rest.
std::string zones(int n, const std::string& extra = "")
{
    std::string s = R"({"version":1,"objects":[)";
    for (int i = 0; i < n; ++i)
        s +=
            R"({"name":"Zone)" + std::to_string(i) + R"(","static":true,"layer":"Trigger","position":[)" +
            std::to_string(i) +
            R"(,0],"components":[{"type":"BoxCollider","size":[0.5,0.5],"isTrigger":true},{"type":"Recorder"}]},)";
    s +=
        R"({"name":"Ball","layer":"Player","components":[{"type":"Body2D","gravityScale":0},{"type":"CircleCollider","radius":0.1},{"type":"Recorder"}]})";
    return s + extra + "]}";
}

TEST(StaticScenery, ManyZonesAreOneBody)
{
    World w;
    ASSERT_TRUE(w.load(zones(50)));
    w.step(1);
    EXPECT_EQ(w.physics().bodyCount(), 2) << "the ball's body and the shared one";
    EXPECT_EQ(w.get<eng::BoxCollider>("/Zone7")->attachedBody(), nullptr);
    EXPECT_EQ(w.physics().overlapPoint({7.2f, 0.2f}), w.get<eng::BoxCollider>("/Zone7"))
        << "each zone keeps its own place";
    EXPECT_EQ(w.physics().overlapPoint({7.5f, 0}), nullptr);
    EXPECT_EQ(gLogs["Zone0"], (Lines{"enter:Ball@1"}));
}

TEST(StaticScenery, MovingAZoneMovesItsShapeAndKeepsItsContacts)
{
    World w;
    ASSERT_TRUE(w.load(zones(3)));
    w.step(1);
    w.moveTo("/Zone0", 0.1f, 0.1f); // still over the ball
    w.step(1);
    EXPECT_EQ(gLogs["Zone0"], (Lines{"enter:Ball@1", "stay:Ball@2"})) << "no restart for a moved zone";
    EXPECT_NE(w.physics().overlapPoint({0.3f, 0.3f}), nullptr);
    w.moveTo("/Zone0", 0, 5);
    w.step(1);
    EXPECT_EQ(gLogs["Zone0"].back(), "exit:Ball@3");
    EXPECT_EQ(w.physics().overlapPoint({0, 5}), w.get<eng::BoxCollider>("/Zone0"));
    EXPECT_EQ(w.physics().overlapPoint({0, 0}, eng::LayerMask::of(w.scene().layers().find("Trigger"))),
              nullptr);
    // Moved onto the ball by its parent, turned and scaled: the shape follows the whole pose.
    eng::Object* holder = w.scene().createObject("Holder");
    holder->setPosition2D({0, 3});
    eng::Object* zone = w.find("/Zone1");
    zone->setParent(holder, false);
    zone->setLocalPosition({0, 0, 0});
    holder->setLocalScale({4, 1, 1});
    w.step(1);
    EXPECT_EQ(w.physics().overlapPoint({0.9f, 3}), w.get<eng::BoxCollider>("/Holder/Zone1"));
    holder->setPosition2D({0, 0});
    w.step(1);
    EXPECT_EQ(gLogs["Zone1"].back(), "enter:Ball@5");
}

TEST(StaticScenery, AWakingSleeperMeetsAZoneMovedOntoIt)
{
    World w;
    ASSERT_TRUE(w.load(zones(2)));
    w.moveTo("/Ball", 0, 4);
    w.step(120); // the ball falls asleep
    w.moveTo("/Zone1", 0, 4);
    w.step(1);
    EXPECT_EQ(gLogs["Zone1"], (Lines{"enter:Ball@121"}));
}

TEST(StaticScenery, LayerChangesAndSwitchingOffReachTheSharedBody)
{
    World w;
    ASSERT_TRUE(w.load(zones(3)));
    w.step(1);
    eng::Object* z = w.find("/Zone0");
    z->setLayer(w.scene().layers().find("Ground"));
    w.step(1);
    EXPECT_NE(w.physics().overlapPoint({0, 0}, eng::LayerMask::of(w.scene().layers().find("Ground"))),
              nullptr);
    EXPECT_EQ(w.physics().overlapPoint({0, 0}, eng::LayerMask::of(w.scene().layers().find("Trigger"))),
              nullptr);
    z->setActive(false);
    EXPECT_EQ(gLogs["Ball"].back(), "exit:Zone0@2");
    EXPECT_EQ(w.physics().overlapPoint({0, 0}), w.get<eng::CircleCollider>("/Ball"));
    for (int i = 1; i < 3; ++i)
        w.find("/Zone" + std::to_string(i))->setActive(false);
    EXPECT_EQ(w.physics().bodyCount(), 1) << "an empty shared body does not count";
    z->setActive(true);
    w.step(1);
    EXPECT_EQ(gLogs["Ball"].back(), "enter:Zone0@3");
}

TEST(StaticScenery, ABodyAddedAboveTakesTheZoneAlong)
{
    World w;
    ASSERT_TRUE(w.load(zones(2)));
    w.step(1);
    eng::Body2D* body = w.find("/Zone1")->addComponent<eng::Body2D>();
    body->setGravityScale(0);
    body->setVelocity({0, 2});
    EXPECT_EQ(w.get<eng::BoxCollider>("/Zone1")->attachedBody(), body);
    w.step(25);
    EXPECT_NE(w.physics().overlapPoint({1, 1}), nullptr) << "the zone travels with its new body";
    w.scene().destroy(body);
    w.step(1);
    const Vec2 at = w.pos("/Zone1");
    EXPECT_EQ(w.get<eng::BoxCollider>("/Zone1")->attachedBody(), nullptr);
    EXPECT_EQ(w.physics().overlapPoint(at), w.get<eng::BoxCollider>("/Zone1")) << "back on the shared body";
}

TEST(StaticScenery, ManyCirclesFindTheSameLayersAsOneByOne)
{
    World w;
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[
      {"name":"Floor","layer":"Ground","components":[{"type":"BoxCollider","size":[4,1]}]},
      {"name":"Wall","layer":"BorderWall","static":true,"position":[2.5,1],"components":[{"type":"BoxCollider","size":[1,3]}]},
      {"name":"Ice","layer":"Slippery","static":true,"position":[-1,0.6],"components":[{"type":"BoxCollider","size":[1,0.4],"isTrigger":true}]},
      {"name":"Pill","layer":"Props","position":[0,2],"components":[{"type":"CapsuleCollider","size":[0.4,1]}]}]})"));
    w.step(1);
    const Vec2 centres[] = {{0, 0.55f}, {1.85f, 1}, {-1, 0.85f},   {0, 2.7f},
                            {0, 4},     {2, 0.6f},  {-1.5f, 0.55f}};
    const float radii[] = {0.1f, 0.2f, 0.05f, 0.25f, 1, 0.1f, 0.01f};
    constexpr int n = int(std::size(radii));
    eng::LayerMask layers[n];
    w.physics().overlapCircleLayers(centres, radii, n, layers);
    for (int i = 0; i < n; ++i)
        for (int layer = 0; layer < 32; ++layer)
            EXPECT_EQ(layers[i].contains(layer),
                      w.physics().overlapCircle(centres[i], radii[i], eng::LayerMask::of(layer)) != nullptr)
                << "circle " << i << ", layer " << layer;
    EXPECT_NE(layers[1].bits, 0u);
    EXPECT_EQ(layers[4].bits, 0u);
}

} // namespace
