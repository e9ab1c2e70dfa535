// Overlap tests and ray casts: layer masks, triggers, switched-off colliders, exact shapes.
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace physics_test;
using eng::Vec2;

// Ground top at y = 0.5; a trigger zone; a slippery block; a switched-off block; a capsule.
constexpr const char* kScene = R"({"version":1,"objects":[
  {"name":"Ground","layer":"Ground","components":[{"type":"BoxCollider","size":[10,1]}]},
  {"name":"Zone","layer":"Trigger","position":[5,5],"components":[{"type":"BoxCollider","size":[2,2],"isTrigger":true}]},
  {"name":"Slip","layer":"Slippery","position":[-5,5],"components":[{"type":"BoxCollider","size":[2,2]}]},
  {"name":"Off","layer":"Ground","position":[0,10],"components":[{"type":"BoxCollider","size":[2,2],"enabled":false}]},
  {"name":"Pill","layer":"Props","position":[0,20],"components":[{"type":"CapsuleCollider","size":[1,3]}]},
  {"name":"Ring","layer":"Props","position":[6,20],"components":[{"type":"CircleCollider","radius":1,"offset":[0,1]}]}]})";

eng::LayerMask mask(World& w, std::initializer_list<const char*> names)
{
    eng::LayerMask m;
    for (const char* n : names) {
        const int layer = w.scene().layers().find(n);
        EXPECT_GE(layer, 0) << n;
        m.bits |= 1u << layer;
    }
    return m;
}

struct CircleCase {
    const char* name;
    Vec2 center;
    float radius;
    std::vector<const char*> layers; // empty: every layer
    const char* expected;            // object name, "" for no hit
};

class OverlapCircle : public ::testing::TestWithParam<CircleCase> {};

TEST_P(OverlapCircle, FindsCollidersOnTheMaskedLayers)
{
    const CircleCase& c = GetParam();
    World w;
    ASSERT_TRUE(w.load(kScene));
    eng::LayerMask m = eng::LayerMask::all();
    if (!c.layers.empty()) {
        m = {};
        for (const char* n : c.layers)
            m.bits |= mask(w, {n}).bits;
    }
    // Before any step: colliders are in the world as soon as they are enabled.
    eng::Collider* hit = w.physics().overlapCircle(c.center, c.radius, m);
    EXPECT_EQ(hit ? hit->object().name() : "", std::string(c.expected));
}

const CircleCase kCircleCases[] = {
    {"feet_touching_ground", {0, 0.55f}, 0.1f, {"Ground"}, "Ground"},
    {"feet_0_2_above_ground", {0, 0.7f}, 0.1f, {"Ground"}, ""},
    {"wider_circle_reaches_down", {0, 0.7f}, 0.25f, {"Ground"}, "Ground"},
    {"other_layer_masked_out", {0, 0.55f}, 0.1f, {"Slippery"}, ""},
    {"sees_triggers", {5, 5}, 0.1f, {"Trigger"}, "Zone"},
    {"trigger_masked_out", {5, 5}, 0.1f, {"Ground", "Slippery"}, ""},
    {"either_layer_of_the_mask", {-5, 5}, 0.1f, {"Ground", "Slippery"}, "Slip"},
    {"switched_off_collider_is_not_there", {0, 10}, 0.5f, {}, ""},
    {"capsule_round_end_not_its_box_corner", {0.45f, 21.45f}, 0.05f, {}, ""},
    {"capsule_flat_side", {0.52f, 20}, 0.05f, {}, "Pill"},
    {"circle_offset", {6, 21.9f}, 0.05f, {}, "Ring"},
    {"nothing_there", {50, 50}, 3, {}, ""},
};

INSTANTIATE_TEST_SUITE_P(Table, OverlapCircle, ::testing::ValuesIn(kCircleCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Queries, AllFormsListEachColliderOnce)
{
    World w;
    ASSERT_TRUE(w.load(kScene));
    std::vector<eng::Collider*> out{nullptr}; // appended to, not replaced
    EXPECT_EQ(w.physics().overlapCircleAll({0, 20}, 1.0f, eng::LayerMask::all(), out), 1)
        << "the capsule's three pieces are one collider";
    ASSERT_EQ(out.size(), 2u);
    EXPECT_EQ(out[1]->object().name(), "Pill");
    out.clear();
    EXPECT_EQ(w.physics().overlapBoxAll({0, 3}, {12, 5}, 0, eng::LayerMask::all(), out), 3); // and Ground
    out.clear();
    EXPECT_EQ(w.physics().overlapBoxAll({0, 5}, {12, 2}, 0, eng::LayerMask::all(), out), 2); // Zone and Slip
}

TEST(Queries, PointBoxAndLayerChanges)
{
    World w;
    ASSERT_TRUE(w.load(kScene));
    eng::PhysicsWorld& p = w.physics();
    EXPECT_EQ(p.overlapPoint({4.5f, 0.4f}), w.get<eng::BoxCollider>("/Ground"));
    EXPECT_EQ(p.overlapPoint({4.5f, 0.6f}), nullptr);
    EXPECT_EQ(p.overlapBox({6.5f, 5}, {1.2f, 0.2f}, 0), w.get<eng::BoxCollider>("/Zone"));
    EXPECT_EQ(p.overlapBox({6.5f, 5}, {1.2f, 0.2f}, 0, mask(w, {"Ground"})), nullptr);
    // Turned 45 degrees, a box reaches sideways farther than a straight one.
    EXPECT_EQ(p.overlapBox({6.6f, 5}, {1, 1}, 0), nullptr);
    EXPECT_EQ(p.overlapBox({6.6f, 5}, {1, 1}, 45), w.get<eng::BoxCollider>("/Zone"));
    // Masks read the object's layer as it is now.
    w.find("/Slip")->setLayer(w.scene().layers().find("Ground"));
    EXPECT_EQ(p.overlapCircle({-5, 5}, 0.1f, mask(w, {"Ground"})), w.get<eng::BoxCollider>("/Slip"));
}

TEST(Queries, RaycastFindsTheNearestHitOnTheMask)
{
    World w;
    ASSERT_TRUE(w.load(kScene));
    eng::PhysicsWorld& p = w.physics();
    eng::RaycastHit hit = p.raycast({0, 8}, {0, -2}, 20, mask(w, {"Ground"}));
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->object().name(), "Ground");
    EXPECT_NEAR(hit.point.y, 0.5f, 1e-4);
    EXPECT_NEAR(hit.normal.y, 1, 1e-4);
    EXPECT_NEAR(hit.distance, 7.5f, 1e-4);
    EXPECT_FALSE(p.raycast({0, 8}, {0, -1}, 7, mask(w, {"Ground"}))) << "too short";
    EXPECT_FALSE(p.raycast({0, 8}, {0, -1}, 20, mask(w, {"Slippery"})));
    // Through the trigger zone first when the mask lets it.
    hit = p.raycast({5, 8}, {0, -1}, 20);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.collider->object().name(), "Zone");
    EXPECT_NEAR(hit.distance, 2, 1e-4);
    // Starting inside: a hit at the origin.
    hit = p.raycast({5, 5}, {1, 0}, 3);
    ASSERT_TRUE(hit);
    EXPECT_EQ(hit.distance, 0);
    EXPECT_EQ(hit.normal, Vec2(-1, 0));
    EXPECT_FALSE(p.raycast({0, 8}, {0, 0}, 20)) << "no direction, no ray";
}

TEST(Queries, BodiesAreQueriedWhereTheLastStepLeftThem)
{
    World w;
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[{"name":"B","layer":"Enemy","components":[
        {"type":"Body2D","gravityScale":0},{"type":"CircleCollider","radius":0.5}]}]})"));
    w.find("/B")->setPosition2D({3, 0});
    EXPECT_NE(w.physics().overlapPoint({0, 0}), nullptr);
    w.step(1);
    EXPECT_EQ(w.physics().overlapPoint({0, 0}), nullptr);
    EXPECT_NE(w.physics().overlapPoint({3, 0}), nullptr);
}

TEST(Colliders, BoundsAndDebugShapesAreInWorldUnits)
{
    World w;
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[
      {"name":"Box","position":[1,2],"scale":[2,1],"components":[{"type":"BoxCollider","size":[1,1],"offset":[1,0]}]},
      {"name":"Off","components":[{"type":"CircleCollider","radius":0.5,"isTrigger":true,"enabled":false}]},
      {"name":"Turned","position":[0,5],"rotation":90,"components":[{"type":"CapsuleCollider","size":[1,3]}]},
      {"name":"Hidden","active":false,"components":[{"type":"BoxCollider"}]}]})"));
    const eng::Bounds b = w.get<eng::BoxCollider>("/Box")->bounds();
    EXPECT_EQ(b.center(), Vec2(3, 2));
    EXPECT_EQ(b.size(), Vec2(2, 1));
    const eng::Bounds t = w.get<eng::CapsuleCollider>("/Turned")->bounds();
    EXPECT_NEAR(t.size().x, 3, 1e-4);
    EXPECT_NEAR(t.size().y, 1, 1e-4);

    std::vector<eng::DebugShape> shapes;
    w.physics().debugShapes(shapes);
    ASSERT_EQ(shapes.size(), 3u) << "inactive objects are not drawn";
    EXPECT_EQ(shapes[0].kind, eng::DebugShape::Kind::Box);
    EXPECT_EQ(shapes[0].center, Vec2(3, 2));
    EXPECT_EQ(shapes[0].size, Vec2(2, 1));
    EXPECT_EQ(shapes[1].kind, eng::DebugShape::Kind::Circle);
    EXPECT_TRUE(shapes[1].trigger);
    EXPECT_FALSE(shapes[1].enabled);
    EXPECT_EQ(shapes[2].kind, eng::DebugShape::Kind::Capsule);
    EXPECT_NEAR(shapes[2].angle, 90, 1e-4);
    EXPECT_TRUE(shapes[2].vertical);
    EXPECT_EQ(shapes[2].radius, 0.5f);
}

} // namespace
