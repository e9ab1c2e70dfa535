// Contact event sequences: what each side hears, in which frame, for triggers and solids, and when
// colliders are switched off, objects deactivated or destroyed in the middle of a contact.
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using namespace physics_test;
using Lines = std::vector<std::string>;

// A trigger zone and a solid wall (both static), and a ball that the cases teleport around.
constexpr const char* kScene = R"({"version":1,"objects":[
  {"name":"Zone","layer":"Trigger","position":[0,0],
   "components":[{"type":"BoxCollider","size":[2,2],"isTrigger":true},{"type":"Recorder"}]},
  {"name":"Wall","layer":"Ground","position":[0,10],
   "components":[{"type":"BoxCollider","size":[2,2]},{"type":"Recorder"}]},
  {"name":"Ball","layer":"Player","position":[5,0],
   "components":[{"type":"Body2D","gravityScale":0,"freezeRotation":true},{"type":"CircleCollider","radius":0.4},
                 {"type":"Recorder"}]}]})";

// One row of the table: a script to run on a freshly loaded kScene, and the complete log expected
// from each of its objects.
struct Case {
    const char* name;
    // Does its own stepping, so the frame numbers in the lists follow from the steps in here.
    std::function<void(World&)> act;
    // Each line is kind:other@frame, in the order heard. An empty list states that the object must
    // hear nothing at all.
    Lines zone, ball, wall;
};

class ContactSequence : public ::testing::TestWithParam<Case> {};

TEST_P(ContactSequence, EachSideHearsItsEvents)
{
    World w;
    ASSERT_TRUE(w.load(kScene));
    // The logs are compared whole afterwards, so an extra or repeated event fails the case just as
    // a missing one does.
    GetParam().act(w);
    EXPECT_EQ(gLogs["Zone"], GetParam().zone);
    EXPECT_EQ(gLogs["Ball"], GetParam().ball);
    EXPECT_EQ(gLogs["Wall"], GetParam().wall);
}

const Case kCases[] = {
    {"trigger_enter_stay_exit",
     [](World& w) {
         // The ball starts at x = 5, outside the zone, so frame 1 passes without an event and the
         // enter comes in frame 2.
         w.step(1);
         w.moveTo("/Ball", 0, 0);
         w.step(3);
         w.moveTo("/Ball", 5, 0);
         // The exit comes in the first of these two steps, frame 5; the second shows that nothing
         // follows it.
         w.step(2);
     },
     {"enter:Ball@2", "stay:Ball@3", "stay:Ball@4", "exit:Ball@5"},
     {"enter:Zone@2", "stay:Zone@3", "stay:Zone@4", "exit:Zone@5"},
     {}},
    {"moving_body_is_the_trigger",
     [](World& w) {
         // The wall is solid, but one trigger in the pair is enough to make both sides hear
         // trigger events.
         w.get<eng::CircleCollider>("/Ball")->setIsTrigger(true);
         w.moveTo("/Ball", 0, 9);
         w.step(2);
         w.moveTo("/Ball", 5, 0);
         w.step(1);
     },
     {},
     {"enter:Wall@1", "stay:Wall@2", "exit:Wall@3"},
     {"enter:Ball@1", "stay:Ball@2", "exit:Ball@3"}},
    {"solid_contact_begins_and_ends_without_stay",
     [](World& w) {
         // The ball's top is then at 9.1, 0.1 inside the wall that starts at 9. Frames 2 and 3 add
         // no lines, because solid contacts report only their begin and end.
         w.moveTo("/Ball", 0, 8.7f);
         w.step(3);
         w.moveTo("/Ball", 5, 0);
         w.step(1);
     },
     {},
     {"begin:Wall@1", "end:Wall@4"},
     {"begin:Ball@1", "end:Ball@4"}},
    {"collider_switched_off_mid_overlap_ends_at_once",
     [](World& w) {
         w.moveTo("/Ball", 0, 0);
         w.step(2);
         w.get<eng::BoxCollider>("/Zone")->setEnabled(false);
         EXPECT_EQ(gLogs["Zone"].back(), "exit:Ball@2") << "delivered before setEnabled returns";
         w.step(1);
         // Frame 3 ran without the zone, so the overlap counts as new and gives an enter in frame
         // 4.
         w.get<eng::BoxCollider>("/Zone")->setEnabled(true);
         w.step(1);
     },
     {"enter:Ball@1", "stay:Ball@2", "exit:Ball@2", "enter:Ball@4"},
     {"enter:Zone@1", "stay:Zone@2", "exit:Zone@2", "enter:Zone@4"},
     {}},
    {"object_deactivated_mid_overlap_is_not_heard_by_itself",
     [](World& w) {
         w.moveTo("/Ball", 0, 0);
         w.step(2);
         // The object is already inactive when the contact ends, so only the zone logs the exit.
         // The ball's own log goes from a stay straight to the next enter, and a handler must not
         // count on the two being paired.
         w.find("/Ball")->setActive(false);
         w.step(1);
         w.find("/Ball")->setActive(true);
         w.step(1);
     },
     {"enter:Ball@1", "stay:Ball@2", "exit:Ball@2", "enter:Ball@4"},
     {"enter:Zone@1", "stay:Zone@2", "enter:Zone@4"},
     {}},
    {"switched_off_component_hears_nothing",
     [](World& w) {
         // This switches off the listener, not the collider: the overlap still begins in frame 1,
         // and the ball hears it.
         w.get<Recorder>("/Zone")->setEnabled(false);
         w.moveTo("/Ball", 0, 0);
         w.step(2);
         w.get<Recorder>("/Zone")->setEnabled(true);
         w.step(1);
     },
     // Switched back on it hears the overlap go on, but never the enter it missed.
     {"stay:Ball@3"},
     {"enter:Zone@1", "stay:Zone@2", "stay:Zone@3"},
     {}},
    {"handler_destroys_the_other_object",
     [](World& w) {
         // Destroys the ball from inside the delivery of the very contact that is being reported.
         w.get<Recorder>("/Zone")->onEvent = [](Recorder& r, const std::string& kind, const eng::Contact& c) {
             if (kind == "enter")
                 r.scene().destroy(c.otherObject);
         };
         w.moveTo("/Ball", 0, 0);
         w.step(3);
         EXPECT_EQ(w.find("/Ball"), nullptr);
     },
     // The ball still hears its own enter (destruction waits for the end of the frame), then is torn
     // down at the end of frame 1: the zone hears the exit, the ball nothing more.
     {"enter:Ball@1", "exit:Ball@1"},
     {"enter:Zone@1"},
     {}},
    {"handler_switches_its_own_collider_off",
     [](World& w) {
         // Ends the contact while its enter is still being delivered. Both sides must still get
         // the enter first and then the exit, in the same frame, and the later steps stay silent
         // because the collider remains off.
         w.get<Recorder>("/Zone")->onEvent = [](Recorder& r, const std::string& kind, const eng::Contact&) {
             if (kind == "enter")
                 r.object().getComponent<eng::BoxCollider>()->setEnabled(false);
         };
         w.moveTo("/Ball", 0, 0);
         w.step(3);
     },
     {"enter:Ball@1", "exit:Ball@1"},
     {"enter:Zone@1", "exit:Zone@1"},
     {}},
};

// The row's name completes the test name, so it has to be unique and made of letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(Table, ContactSequence, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(ContactEvents, ChildColliderIsHeardByItsObjectAndTheBodysObject)
{
    World w;
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[
      {"name":"Zone","layer":"Trigger","components":[{"type":"BoxCollider","size":[2,2],"isTrigger":true},
                                                     {"type":"Recorder"}]},
      {"name":"Hero","layer":"Player","position":[0,1.8],
       "components":[{"type":"Body2D","gravityScale":0},{"type":"CircleCollider","radius":0.4},{"type":"Recorder"}],
       "children":[{"name":"Feet","position":[0,-1],
                    "components":[{"type":"CircleCollider","radius":0.4,"isTrigger":true},{"type":"Recorder"}]}]}]})"));
    w.step(1);
    // Only the feet reach the zone (0.8 - 0.4 < 1); the hero's own circle stays above it.
    EXPECT_EQ(gLogs["Zone"], Lines{"enter:Feet@1"});
    // One contact of the child is delivered twice on the hero's side: to the object with the
    // collider and to the object with the body it belongs to.
    EXPECT_EQ(gLogs["Feet"], Lines{"enter:Zone@1"});
    EXPECT_EQ(gLogs["Hero"], Lines{"enter:Zone@1"});
    // The contact names the child's collider as self even when the body's object hears it, which
    // lets a handler there tell which piece was touched.
    EXPECT_EQ(w.get<Recorder>("/Hero")->last.self, w.get<eng::CircleCollider>("/Hero/Feet"));
    EXPECT_EQ(w.get<eng::CircleCollider>("/Hero/Feet")->attachedBody(), w.get<eng::Body2D>("/Hero"));
}

TEST(ContactEvents, SolidContactNormalPointsFromSelfTowardOther)
{
    World w;
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[
      {"name":"Ground","layer":"Ground","components":[{"type":"BoxCollider","size":[10,1]},{"type":"Recorder"}]},
      {"name":"Box","layer":"Props","position":[0,1.2],
       "components":[{"type":"Body2D"},{"type":"BoxCollider","size":[1,1]},{"type":"Recorder"}]}]})"));
    // The box drops only 0.2 before it lands, so 60 steps leave time to settle. The single log
    // line shows that it did not bounce off and begin again.
    w.step(60);
    ASSERT_EQ(gLogs["Box"].size(), 1u);
    // These refer to the recorders' stored contacts and not to copies, so a later event would
    // change them; no step runs after this.
    const eng::Contact& box = w.get<Recorder>("/Box")->last;
    const eng::Contact& ground = w.get<Recorder>("/Ground")->last;
    // The two sides hear the same contact with opposite normals: down for the box, toward the
    // ground, and up for the ground, toward the box.
    EXPECT_NEAR(box.normal.y, -1, 1e-4);
    EXPECT_NEAR(ground.normal.y, 1, 1e-4);
    // The contact lies on the ground's top face, at half of its height of 1.
    EXPECT_NEAR(box.point.y, 0.5f, 0.02f);
    EXPECT_EQ(box.otherTag(), "Untagged");
    EXPECT_TRUE(box.self->isTouching(*ground.self));
}

TEST(ContactEvents, CapsulePiecesMakeOneContact)
{
    World w;
    // Lying on its side, the box and both round ends touch the ground at once.
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[
      {"name":"Ground","layer":"Ground","components":[{"type":"BoxCollider","size":[10,1]},{"type":"Recorder"}]},
      {"name":"Log","layer":"Props","position":[0,1.2],
       "components":[{"type":"Body2D","freezeRotation":true},
                     {"type":"CapsuleCollider","size":[3,1],"direction":"horizontal"},{"type":"Recorder"}]}]})"));
    w.step(60);
    ASSERT_EQ(gLogs["Log"].size(), 1u);
    EXPECT_EQ(gLogs["Log"][0].rfind("begin:Ground@", 0), 0u) << gLogs["Log"][0];
    // Pairs are counted by collider and not by shape, so three touching pieces still make one
    // pair.
    EXPECT_EQ(w.physics().touchingPairCount(), 1);
    // Taking all the pieces out at once must give a single end, delivered during the call and so
    // still in frame 60.
    w.get<eng::CapsuleCollider>("/Log")->setEnabled(false);
    ASSERT_EQ(gLogs["Ground"].size(), 2u);
    EXPECT_EQ(gLogs["Ground"][1], "end:Log@60");
}

TEST(ContactEvents, StaysFollowTheOrderOverlapsBegan)
{
    World w;
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[
      {"name":"A","layer":"Trigger","position":[0,0],"components":[{"type":"BoxCollider","size":[2,2],"isTrigger":true}]},
      {"name":"B","layer":"Trigger","position":[3,0],"components":[{"type":"BoxCollider","size":[2,2],"isTrigger":true}]},
      {"name":"Ball","layer":"Player","position":[3,0],
       "components":[{"type":"Body2D","gravityScale":0},{"type":"CircleCollider","radius":0.4},{"type":"Recorder"}]}]})"));
    // With a radius of 0.4 the ball touches only B, which makes B the older overlap.
    w.step(1);
    // From x = 3 the ball now reaches 0.5, inside A, which ends at 1.
    w.get<eng::CircleCollider>("/Ball")->setRadius(2.5f); // now reaches A too, which began later
    // A enters in frame 2 and so gets its first stay in frame 3, where it comes after B's.
    w.step(2);
    // The step's events come first, then the stays of overlaps that began earlier, oldest first.
    EXPECT_EQ(gLogs["Ball"], (Lines{"enter:B@1", "enter:A@2", "stay:B@2", "stay:B@3", "stay:A@3"}));
}

TEST(ContactEvents, DestroyingTheSceneDeliversNothingToTheOldScene)
{
    World w;
    ASSERT_TRUE(w.load(kScene));
    w.moveTo("/Ball", 0, 0);
    w.step(1);
    // Drops the enters from frame 1, so whatever is logged from here on comes from the unloading.
    gLogs.clear();
    // The ball and the zone still overlap, so this tears down a live contact. It must end without
    // an exit to either side, as both objects are going away.
    w.scene().unloadNonPersistent();
    EXPECT_TRUE(gLogs.empty());
    // A new scene works as before.
    ASSERT_TRUE(w.load(kScene));
    w.moveTo("/Ball", 0, 0);
    w.step(1);
    // The frame count runs on across scenes, so the first step of the new one is frame 2. The
    // enter also shows that no trace of the old contact was left to turn it into a stay.
    EXPECT_EQ(gLogs["Zone"], Lines{"enter:Ball@2"});
}

} // namespace
