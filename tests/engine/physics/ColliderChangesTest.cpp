// Colliders and bodies changed while the world runs: sizes, trigger flags, materials, bodies switched
// off, added or removed, child colliders moved or re-parented.
#include "PhysicsTestSupport.h"

#include "engine/core/Log.h"

#include <gtest/gtest.h>

namespace {

using namespace physics_test;
using eng::Vec2;
using Lines = std::vector<std::string>;

TEST(ColliderChanges, ResizingKeepsTheContactGoing)
{
    World w;
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[
      {"name":"Zone","layer":"Trigger","components":[{"type":"BoxCollider","size":[2,2],"isTrigger":true},{"type":"Recorder"}]},
      {"name":"Ball","layer":"Player","components":[{"type":"Body2D","gravityScale":0},{"type":"CircleCollider","radius":0.4}]}]})"));
    w.step(1);
    // Three changes fall between two steps, and the shapes overlap after each one. If a resize
    // dropped the contact, the log would show an exit and a second enter where a single stay is
    // expected.
    w.get<eng::BoxCollider>("/Zone")->setSize({3, 3});
    w.get<eng::BoxCollider>("/Zone")->setOffset({0.5f, 0});
    w.get<eng::CircleCollider>("/Ball")->setRadius(0.6f);
    w.step(1);
    EXPECT_EQ(gLogs["Zone"], (Lines{"enter:Ball@1", "stay:Ball@2"}));
    // The zone now spans x from 0.5 - 1.5 = -1 to 2. The old size ended at 1, so the point is hit
    // only with the new one.
    EXPECT_NE(w.physics().overlapPoint({1.9f, 0}), nullptr) << "the new size is in the world at once";
    // The zone now starts at 3.5, far beyond the ball's reach of 0.6, so this time the contact
    // really is over.
    w.get<eng::BoxCollider>("/Zone")->setOffset({5, 0}); // moved off the ball
    w.step(1);
    EXPECT_EQ(gLogs["Zone"].back(), "exit:Ball@3");
}

TEST(ColliderChanges, TriggerFlagChangeStartsTheContactOver)
{
    World w;
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[
      {"name":"Floor","layer":"Ground","components":[{"type":"BoxCollider","size":[10,1]},{"type":"Recorder"}]},
      {"name":"Box","layer":"Props","position":[0,1],"components":[{"type":"Body2D"},{"type":"BoxCollider"}]}]})"));
    w.step(30);
    ASSERT_EQ(gLogs["Floor"].size(), 1u);
    // Only the start of the line is compared, since the frame in which the box lands depends on
    // the solver.
    EXPECT_EQ(gLogs["Floor"][0].rfind("begin:Box", 0), 0u);
    w.get<eng::BoxCollider>("/Floor")->setIsTrigger(true);
    // The end is delivered inside setIsTrigger, before any further step, so it still carries frame
    // 30.
    EXPECT_EQ(gLogs["Floor"].back(), "end:Box@30");
    // The next step finds the overlap again, now as a trigger contact, so it starts with an enter
    // and not a stay.
    w.step(1);
    EXPECT_EQ(gLogs["Floor"].back(), "enter:Box@31");
    w.step(30);
    EXPECT_LT(w.pos("/Box").y, 0) << "falls through a trigger";
}

TEST(ColliderChanges, MaterialsDecideTheBounce)
{
    World w;
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[
      {"name":"Floor","layer":"Ground","components":[{"type":"BoxCollider","size":[20,1]}]},
      {"name":"Plain","position":[-3,3],"components":[{"type":"Body2D"},{"type":"CircleCollider","radius":0.5}]},
      {"name":"Ball","position":[3,3],"components":[{"type":"Body2D"},{"type":"CircleCollider","radius":0.5,"material":"Bouncy"}]}]})"));
    // Lower than any height reached here, so the first sample always replaces it.
    float plainTop = -100, ballTop = -100;
    // Resting height is 1 (floor top 0.5 plus radius 0.5), and falling 2 units takes about 0.64 s
    // or 32 steps. Sampling earlier would record the start height of 3 as the top.
    w.step(45); // both have landed
    for (int i = 0; i < 60; ++i) {
        w.step(1);
        plainTop = std::max(plainTop, w.pos("/Plain").y);
        ballTop = std::max(ballTop, w.pos("/Ball").y);
    }
    EXPECT_LT(plainTop, 1.05f) << "no bounciness: it stays down";
    // Keeping 0.8 of the landing speed returns 0.64 of the 2 unit drop, about 1.28 above the
    // resting height, so 1.5 is a loose limit.
    EXPECT_GT(ballTop, 1.5f) << "bounciness 0.8: it comes back up";
}

TEST(ColliderChanges, UnknownMaterialWarnsOnceAndUsesTheDefault)
{
    // Must exist before the load, which is when the collider first looks for its material.
    eng::LogCapture cap;
    World w;
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[{"name":"Rock","components":[
        {"type":"BoxCollider","material":"Rubber"}]}]})"));
    // Switching the object off and on brings the collider into the world a second time; the
    // warning must not be repeated for it.
    w.find("/Rock")->setActive(false);
    w.find("/Rock")->setActive(true);
    EXPECT_EQ(cap.count("/Rock: BoxCollider.material: \"Rubber\" is not a material of settings/physics.json"),
              1);
}

TEST(ColliderChanges, BodySwitchedOffTakesItsCollidersOut)
{
    World w;
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[
      {"name":"Zone","layer":"Trigger","components":[{"type":"BoxCollider","size":[2,2],"isTrigger":true},{"type":"Recorder"}]},
      {"name":"Ball","layer":"Player","components":[{"type":"Body2D","gravityScale":0,"velocity":[0.5,0]},
                                                    {"type":"CircleCollider","radius":0.4},{"type":"Recorder"}]}]})"));
    w.step(1);
    eng::Body2D* b = w.body("/Ball");
    // Switching off the body, not the collider, still ends the contact before the call returns, so
    // both exits carry frame 1.
    b->setEnabled(false);
    EXPECT_EQ(gLogs["Zone"].back(), "exit:Ball@1");
    EXPECT_EQ(gLogs["Ball"].back(), "exit:Zone@1") << "its active object hears it";
    EXPECT_FALSE(w.get<eng::CircleCollider>("/Ball")->inWorld());
    w.step(5);
    // The one step before the switch moved the ball 0.5 * 0.02 = 0.01, and the five steps while it
    // is off add nothing.
    EXPECT_NEAR(w.pos("/Ball").x, 0.01f, 1e-5) << "not simulated while off";
    b->setEnabled(true);
    EXPECT_EQ(b->velocity(), Vec2(0.5f, 0)) << "its velocity was kept";
    w.step(1);
    // Frames go on counting while the body is off: 1 + 5 + 1 = 7. The overlap begins anew with an
    // enter.
    EXPECT_EQ(gLogs["Zone"].back(), "enter:Ball@7");
}

TEST(ColliderChanges, AddingAndRemovingABodyMovesItsColliders)
{
    World w;
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[
      {"name":"Crate","position":[0,5],"components":[{"type":"BoxCollider"}],
       "children":[{"name":"Lid","position":[0,0.6],"components":[{"type":"BoxCollider","size":[1,0.2]}]}]}]})"));
    w.step(5);
    EXPECT_EQ(w.pos("/Crate").y, 5) << "a static collider stays";
    // The body arrives after the colliders are already in the world as static ones. Both the
    // object's own collider and its child's have to move over to it.
    eng::Body2D* body = w.find("/Crate")->addComponent<eng::Body2D>();
    EXPECT_EQ(w.get<eng::BoxCollider>("/Crate")->attachedBody(), body);
    EXPECT_EQ(w.get<eng::BoxCollider>("/Crate/Lid")->attachedBody(), body) << "children join the new body";
    w.step(10);
    EXPECT_LT(w.pos("/Crate").y, 4.9f);
    // The lid spans 0.5 to 0.7 above the crate's centre, and the point is taken from the fallen
    // position, so it hits only if the child's shape fell along.
    EXPECT_NE(w.physics().overlapPoint(Vec2(w.pos("/Crate")) + Vec2(0, 0.6f)), nullptr)
        << "the lid moved along";
    w.scene().destroy(body);
    // Destruction waits for the end of the frame, so a step has to pass before the colliders are
    // static again and the height can be taken as final.
    w.step(1);
    const float y = w.pos("/Crate").y;
    EXPECT_EQ(w.get<eng::BoxCollider>("/Crate")->attachedBody(), nullptr);
    EXPECT_TRUE(w.get<eng::BoxCollider>("/Crate")->inWorld()) << "static again";
    w.step(10);
    EXPECT_EQ(w.pos("/Crate").y, y);
    // The static collider must be rebuilt where the crate had fallen to, not at its height in the
    // scene.
    EXPECT_NE(w.physics().overlapPoint(Vec2(0, y)), nullptr);
}

TEST(ColliderChanges, ChildCollidersFollowTheirObjectRelativeToTheBody)
{
    World w;
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[
      {"name":"Hero","components":[{"type":"Body2D","gravityScale":0}],
       "children":[{"name":"Hand","position":[1,0],"components":[{"type":"CircleCollider","radius":0.2},{"type":"Recorder"}]}]},
      {"name":"Zone","layer":"Trigger","position":[1,0],"components":[{"type":"BoxCollider","isTrigger":true}]}]})"));
    w.step(1);
    eng::Object* hand = w.find("/Hero/Hand");
    // The hand then covers x from 1.0 to 1.4, and the zone reaches from 0.5 to 1.5.
    hand->setLocalPosition({1.2f, 0, 0}); // an animation moving the hand: still inside the zone
    w.step(1);
    // Moving a child shifts its shape on the body. Removing and adding the shape in a way the
    // events notice would log an exit and a second enter.
    EXPECT_EQ(gLogs["Hand"], (Lines{"enter:Zone@1", "stay:Zone@2"})) << "no restart for a moved piece";
    EXPECT_NE(w.physics().overlapPoint({1.35f, 0}), nullptr);
    hand->setLocalPosition({-3, 0, 0});
    w.step(1);
    EXPECT_EQ(gLogs["Hand"].back(), "exit:Zone@3");
    // Taken out from under the body, it becomes a static collider of its own.
    hand->setParent(nullptr);
    // The re-parented collider is settled at the next step; from then on it is found under its new
    // path at the root.
    w.step(1);
    EXPECT_EQ(w.get<eng::CircleCollider>("/Hand")->attachedBody(), nullptr);
    EXPECT_NE(w.physics().overlapPoint({-3, 0}), nullptr);
}

TEST(ColliderChanges, BadMassIsReportedAndKeptPositive)
{
    eng::LogCapture cap;
    World w;
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[{"name":"Feather","components":[
        {"type":"Body2D","mass":0,"gravityScale":0},{"type":"CircleCollider"}]}]})"));
    EXPECT_TRUE(cap.contains("/Feather: Body2D.mass: expected more than 0"));
    eng::Body2D* b = w.body("/Feather");
    EXPECT_GT(b->mass(), 0);
    // An impulse of 0.0001 that gives a velocity of 1 shows that the mass was raised to 0.0001,
    // small but never zero, so dividing by it stays finite.
    b->addForce({1e-4f, 0}, eng::ForceMode::Impulse);
    EXPECT_NEAR(b->velocity().x, 1, 1e-3);
}

} // namespace

namespace {

TEST(ColliderChanges, ScalingTheObjectScalesItsColliders)
{
    World w;
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[
      {"name":"Plate","components":[{"type":"BoxCollider","size":[1,1]}]},
      {"name":"Ball","position":[10,0],"components":[{"type":"Body2D","gravityScale":0},{"type":"CircleCollider","radius":0.5}],
       "children":[{"name":"Tip","position":[0,2],"components":[{"type":"CircleCollider","radius":0.25}]}]}]})"));
    eng::PhysicsWorld& p = w.physics();
    // Both points start outside: the plate ends at x = 0.5 and the ball 0.5 above its centre. The
    // later hits can therefore only come from the scaling.
    EXPECT_EQ(p.overlapPoint({1, 0}), nullptr);
    EXPECT_EQ(p.overlapPoint({10, 0.9f}), nullptr);
    w.find("/Plate")->setLocalScale({3, 1, 1});
    w.find("/Ball")->setLocalScale({1, 2, 1});
    // A changed scale reaches the shapes with the transform sync of the next step.
    w.step(1);
    // Three times as wide, the plate now reaches x = 1.5.
    EXPECT_EQ(p.overlapPoint({1, 0}), w.get<eng::BoxCollider>("/Plate"));
    // A circle cannot be stretched, so scale (1, 2) makes its radius 0.5 * 2 = 1, which takes in
    // 0.9.
    EXPECT_EQ(p.overlapPoint({10, 0.9f}), w.get<eng::CircleCollider>("/Ball"))
        << "radius times the larger scale";
    // The tip's centre moves to 2 * 2 = 4 and its radius grows to 0.25 * 2 = 0.5, so it spans 3.5
    // to 4.5. The parent's scale counts for both.
    EXPECT_EQ(p.overlapPoint({10, 4.4f}), w.get<eng::CircleCollider>("/Ball/Tip"))
        << "the child's offset scales too";
}

} // namespace
