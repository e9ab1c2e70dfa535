// Body2D: forces and impulses, gravity scale, constraints, properties set before the body exists,
// and the transform sync with objects moved by code (teleports, riding a moving parent).
#include "PhysicsTestSupport.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <string>

namespace {

using namespace physics_test;
using eng::Vec2;

// Pushes its object's body every physics step.
class Pusher : public eng::Component {
    EMBER_COMPONENT(Pusher)
public:
    // Filled from the scene by the field name "force"; left at zero the component adds nothing.
    Vec2 force{0, 0};
    // A force counts for one step only, so a steady push has to be added again in each
    // physicsUpdate.
    void physicsUpdate() override { object().getComponent<eng::Body2D>()->addForce(force); }
    static void describe(eng::TypeBuilder<Pusher>& t) { t.field("force", &Pusher::force); }
};

// Moves its object by a fixed velocity every frame, by code (not through a body).
class Mover : public eng::Component {
    EMBER_COMPONENT(Mover)
public:
    Vec2 speed{0, 0};
    // Writes the object's position and leaves any body to be synced at the next step. A speed of 2
    // moves it 0.04 per frame of 0.02 s.
    void update() override { object().setPosition2D(Vec2(object().position()) + speed * time().deltaTime()); }
    static void describe(eng::TypeBuilder<Mover>& t) { t.field("speed", &Mover::speed); }
};

class BodyWorld : public World {
public:
    // The scenes below name both types in their JSON, so they have to be registered while the
    // world is built, before any load.
    BodyWorld()
        : World([](eng::TypeRegistry& t) {
              t.add<Pusher>();
              t.add<Mover>();
          })
    {
    }
};

// One body floating free of gravity, so each test sees only what it does to it.
std::string floatingBody(float mass)
{
    // The mass is spliced in as decimal text, so 2 becomes "mass":2.000000, which is still a valid
    // JSON number.
    return R"({"version":1,"objects":[{"name":"B","position":[0,0],"components":[
        {"type":"Body2D","gravityScale":0,"freezeRotation":true,"mass":)" +
           std::to_string(mass) + R"(},{"type":"BoxCollider","size":[4,4]}]}]})";
}

// One row of the table: a body at rest and free of gravity gets a single addForce, and its
// velocity is then checked before and after stepping.
struct ForceCase {
    const char* name;
    eng::ForceMode mode;
    float mass;
    Vec2 force;
    // Stays zero for a Force, which waits for the step; an Impulse shows at once as force / mass,
    // so (10, -4) on mass 2 reads (5, -2).
    Vec2 rightAway; // velocity just after addForce
    // For a Force this is force * 0.02 / mass, so 10 on mass 2 gives 0.1. For an Impulse it equals
    // rightAway, since the step must not apply it again.
    Vec2 afterStep; // and after one step of 0.02 s
};

class ForceModes : public ::testing::TestWithParam<ForceCase> {};

TEST_P(ForceModes, ChangeVelocityByForceTimesStepOverMassOrImpulseOverMass)
{
    const ForceCase& c = GetParam();
    BodyWorld w;
    // The collider's area (16) must not count: the mass is the body's own.
    ASSERT_TRUE(w.load(floatingBody(c.mass)));
    eng::Body2D* b = w.body("/B");
    // The velocity is read before any step runs, which is what tells the two modes apart.
    b->addForce(c.force, c.mode);
    EXPECT_NEAR(b->velocity().x, c.rightAway.x, 1e-5);
    EXPECT_NEAR(b->velocity().y, c.rightAway.y, 1e-5);
    w.step(1);
    EXPECT_NEAR(b->velocity().x, c.afterStep.x, 1e-5);
    EXPECT_NEAR(b->velocity().y, c.afterStep.y, 1e-5);
    // No force is added before this second step. One left over from the first would take the mass
    // 1 row from 0.2 to 0.4.
    w.step(1);
    EXPECT_NEAR(b->velocity().x, c.afterStep.x, 1e-5) << "a force acts over one step only";
}

// Each mode runs with mass 1 and mass 2, so a missing division by the mass shows up in the second
// row of the pair.
const ForceCase kForceCases[] = {
    {"force_mass_1", eng::ForceMode::Force, 1, {10, 0}, {0, 0}, {0.2f, 0}},
    {"force_mass_2", eng::ForceMode::Force, 2, {10, 0}, {0, 0}, {0.1f, 0}},
    {"impulse_mass_1", eng::ForceMode::Impulse, 1, {10, -4}, {10, -4}, {10, -4}},
    {"impulse_mass_2", eng::ForceMode::Impulse, 2, {10, -4}, {5, -2}, {5, -2}},
};

// The row's name becomes part of the test name, so it must be unique in the table and use only
// letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, ForceModes, ::testing::ValuesIn(kForceCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Body, ForcesAddedBeforeTheBodyExistsApplyWhenItIsCreated)
{
    BodyWorld w;
    ASSERT_TRUE(w.load(floatingBody(2)));
    eng::Object* o = w.find("/B");
    // An inactive object has no simulated body, but its Body2D component can still be found and
    // written to.
    o->setActive(false);
    eng::Body2D* b = w.body("/B");
    ASSERT_FALSE(b->isSimulated());
    b->setVelocity({1, 0});
    b->addForce({0, 4}, eng::ForceMode::Impulse); // +2 at once
    b->addForce({10, 0});                         // +0.1 over the first step
    // The impulse is already in the velocity, 4 / 2 = 2 on y, while the plain force is held back
    // for a step and does not show yet.
    EXPECT_EQ(b->velocity(), Vec2(1, 2));
    o->setActive(true);
    ASSERT_TRUE(b->isSimulated());
    // Activation hands the stored velocity over as it is. Applying the impulse a second time would
    // read 4 on y.
    EXPECT_EQ(b->velocity(), Vec2(1, 2));
    w.step(1);
    // The waiting force acts in the first step after activation: 10 * 0.02 / 2 = 0.1 on top of 1.
    EXPECT_NEAR(b->velocity().x, 1.1f, 1e-5);
    EXPECT_NEAR(b->velocity().y, 2, 1e-5);
}

TEST(Body, RelativeImpulseTurnsWithTheBody)
{
    BodyWorld w;
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[
      {"name":"Turned","rotation":90,"components":[{"type":"Body2D","gravityScale":0,"freezeRotation":true},
                                                    {"type":"CircleCollider"}]},
      {"name":"Upright","position":[5,0],"components":[{"type":"Body2D","gravityScale":0,"freezeRotation":true},
                                                        {"type":"CircleCollider"}]}]})"));
    // The vector is given in the body's own axes: turned by 90 degrees, (6, 1) becomes (-1, 6) in
    // the world, while the upright body keeps (6, 1).
    w.body("/Turned")->addRelativeForce({6, 1}, eng::ForceMode::Impulse);
    w.body("/Upright")->addRelativeForce({6, 1}, eng::ForceMode::Impulse);
    EXPECT_NEAR(w.body("/Turned")->velocity().x, -1, 1e-5);
    EXPECT_NEAR(w.body("/Turned")->velocity().y, 6, 1e-5);
    EXPECT_NEAR(w.body("/Upright")->velocity().x, 6, 1e-5);
    EXPECT_NEAR(w.body("/Upright")->velocity().y, 1, 1e-5);
}

TEST(Body, GravityScaleScalesTheFall)
{
    BodyWorld w;
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[
      {"name":"S0","position":[0,0],"components":[{"type":"Body2D","gravityScale":0},{"type":"CircleCollider"}]},
      {"name":"S1","position":[3,0],"components":[{"type":"Body2D"},{"type":"CircleCollider"}]},
      {"name":"S2","position":[6,0],"components":[{"type":"Body2D","gravityScale":2,"mass":3},{"type":"CircleCollider"}]},
      {"name":"Up","position":[9,0],"components":[{"type":"Body2D","gravityScale":-1},{"type":"CircleCollider"}]}]})"));
    w.step(10);
    // The step adds gravity times 0.02 to the velocity, so S1 reaches -1.962 after ten steps. The
    // other bodies are compared with multiples of this value.
    const float v = -9.81f * 0.2f; // ten steps of 0.02 s
    EXPECT_EQ(w.body("/S0")->velocity(), Vec2(0, 0));
    EXPECT_EQ(w.pos("/S0"), Vec2(0, 0)) << "no fall, no drift";
    EXPECT_NEAR(w.body("/S1")->velocity().y, v, 1e-4);
    EXPECT_NEAR(w.body("/S2")->velocity().y, 2 * v, 1e-4) << "mass does not change the fall";
    EXPECT_NEAR(w.body("/Up")->velocity().y, -v, 1e-4);
    // Falling for 0.2 s covers about 0.2 units, so the limit of -0.1 holds without depending on
    // exactly how a step integrates the position.
    EXPECT_LT(w.pos("/S1").y, -0.1f) << "the fall reaches the object";
    w.body("/S1")->setGravityScale(0);
    const float before = w.body("/S1")->velocity().y;
    // Scale 0 only stops further acceleration. The speed already gained stays, as the default
    // linear damping is 0.
    w.step(3);
    EXPECT_NEAR(w.body("/S1")->velocity().y, before, 1e-6);
}

TEST(Body, FrozenXKeepsItsPositionExactlyWhateverPushesIt)
{
    BodyWorld w;
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[
      {"name":"Ground","layer":"Ground","components":[{"type":"BoxCollider","size":[20,1]}]},
      {"name":"Hero","layer":"Player","position":[2,1.2],
       "components":[{"type":"Body2D","freezePositionX":true,"freezeRotation":true},{"type":"BoxCollider"},
                     {"type":"Pusher","force":[60,0]}]},
      {"name":"Crate","layer":"Props","position":[-1,1.2],
       "components":[{"type":"Body2D","freezeRotation":true,"mass":5,"velocity":[8,0]},{"type":"BoxCollider"}]}]})"));
    // Checked in every frame and with exact equality, because a solver that pushes the hero away
    // and corrects it later would pass a check at the end. Left free, the force of 60 alone would
    // add 1.2 to the velocity per step.
    for (int i = 0; i < 80; ++i) {
        w.step(1);
        ASSERT_EQ(w.pos("/Hero").x, 2.0f) << "frame " << i + 1;
        ASSERT_EQ(w.body("/Hero")->velocity().x, 0.0f);
    }
    // The ground's top is at 0.5 and the hero's box reaches 0.5 below its centre, so it comes to
    // rest at 1.0 after starting at 1.2.
    EXPECT_NEAR(w.pos("/Hero").y, 1.0f, 0.03f) << "it still falls and lands";
    // Touching the hero at x = 2, the crate's centre is at 2 - 0.5 - 0.5 = 1; the extra 0.1 allows
    // for slight overlap.
    EXPECT_LT(w.pos("/Crate").x, 1.1f) << "the crate was stopped by the frozen hero";
    // Code may still move it; the new x is kept from then on.
    w.find("/Hero")->setPosition2D({5, 1});
    // The Pusher goes on pushing during these steps, so the new x is held against the same force
    // as the old one.
    w.step(5);
    EXPECT_EQ(w.pos("/Hero").x, 5.0f);
    // Unfrozen, the force moves it again.
    w.body("/Hero")->setFreezePositionX(false);
    // The component has been adding its force all along; lifting the constraint is enough to let
    // it act.
    w.step(5);
    EXPECT_GT(w.pos("/Hero").x, 5.0f);
}

TEST(Body, FrozenRotationAndFrozenY)
{
    BodyWorld w;
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[{"name":"B","rotation":30,"components":[
        {"type":"Body2D","freezeRotation":true,"freezePositionY":true,"angularVelocity":90,"velocity":[1,5]},
        {"type":"BoxCollider"}]}]})"));
    // Gravity and the scene's upward velocity of 5 both act on the frozen y, which must stay
    // exactly 0. The free x moves 1 * 0.2 s = 0.2.
    w.step(10);
    EXPECT_EQ(w.pos("/B").y, 0.0f);
    EXPECT_NEAR(w.pos("/B").x, 0.2f, 1e-5);
    EXPECT_NEAR(eng::angleZ(w.find("/B")->rotation()), 30, 1e-4);
    // The 90 given in the scene is dropped, not stored: a frozen rotation reads back as no turning
    // at all.
    EXPECT_EQ(w.body("/B")->angularVelocity(), 0.0f);
}

TEST(Body, SimulatedRotationKeepsTheObjectsOtherRotation)
{
    BodyWorld w;
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[{"name":"B","components":[
        {"type":"Body2D","gravityScale":0,"angularDamping":0,"angularVelocity":90},{"type":"BoxCollider"}]}]})"));
    eng::Object* o = w.find("/B");
    // Mirrored about y, as a flipped sprite might be.
    o->setLocalRotation(glm::angleAxis(glm::radians(180.0f), eng::Vec3(0, 1, 0)));
    w.step(1); // the mirrored start pose is taken over first
    // 50 steps are one second, and 90 degrees per second make a quarter turn.
    w.step(50);
    // The half turn about y sends the z axis to -z, and a turn about z leaves it there. Writing
    // back a rotation built from the body's angle alone would give forward.z = +1 and lose the
    // mirror.
    const eng::Vec3 right = o->rotation() * eng::Vec3(1, 0, 0);
    const eng::Vec3 forward = o->rotation() * eng::Vec3(0, 0, 1);
    EXPECT_NEAR(forward.z, -1, 1e-4) << "still mirrored";
    EXPECT_NEAR(std::abs(right.y), 1, 1e-3) << "and turned a quarter (the sign is the mirror's)";
}

TEST(Body, ObjectMovedByCodeTeleportsItsBodyAndKeepsItsVelocity)
{
    BodyWorld w;
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[{"name":"B","components":[
        {"type":"Body2D","gravityScale":0,"velocity":[1,0]},{"type":"CircleCollider"}]}]})"));
    // Moves the body to x = 0.02 first, so that its old position can be told from both the origin
    // and the teleport target.
    w.step(1);
    w.find("/B")->setPosition2D({10, 3});
    // setPosition2D changes only the object. Code that reads the body, or queries the world,
    // before the next step still sees the old place unless it calls syncTransforms.
    EXPECT_NEAR(w.body("/B")->position().x, 0.02f, 1e-5) << "the body follows at the next step";
    w.physics().syncTransforms();
    EXPECT_EQ(w.body("/B")->position(), Vec2(10, 3)) << "or at once when asked";
    w.step(1);
    // The step starts from the teleported place and adds one step of the kept velocity: 10 + 1 *
    // 0.02.
    EXPECT_NEAR(w.pos("/B").x, 10.02f, 1e-5);
    EXPECT_EQ(w.body("/B")->velocity(), Vec2(1, 0));
}

TEST(Body, HeroParentedToAPlatformMovedByCodeRidesAlongWithItsOwnVelocity)
{
    BodyWorld w;
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[
      {"name":"Platform","layer":"Platform","position":[0,0],
       "components":[{"type":"BoxCollider","size":[4,0.5]},{"type":"Mover","speed":[2,0]}],
       "children":[{"name":"Hero","layer":"Player","position":[0,3],
                    "components":[{"type":"Body2D","gravityScale":0,"freezeRotation":true,"velocity":[0,1]},
                                  {"type":"CircleCollider","radius":0.4}]}]}]})"));
    // The platform moves 2 * 0.02 = 0.04 per frame, which makes 2 units over the run.
    w.step(50); // 1 s
    const Vec2 platform = w.pos("/Platform");
    EXPECT_NEAR(platform.x, 2, 1e-4);
    // The hero has no x velocity of its own, so its x comes from the parent alone, while y goes
    // from 3 to 4 at 1 unit per second.
    const Vec2 hero = w.pos("/Platform/Hero");
    EXPECT_NEAR(hero.x, platform.x, 1e-4) << "carried along";
    EXPECT_NEAR(hero.y, 4, 1e-3) << "its own velocity kept";
    EXPECT_EQ(w.body("/Platform/Hero")->velocity(), Vec2(0, 1));
    // The Mover runs in update, after the frame's physics, so the body lags behind its object by
    // one platform move of 0.04. The ride must not leak into the body's velocity either, which is
    // why that still reads (0, 1).
    EXPECT_NEAR(w.body("/Platform/Hero")->position().x, hero.x - 0.04f, 1e-4)
        << "the body follows the platform's last move at the next step";
}

TEST(Body, HeroStandingOnACarryingPlatformStaysOnIt)
{
    BodyWorld w;
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[
      {"name":"Platform","layer":"Platform","position":[0,0],
       "components":[{"type":"BoxCollider","size":[4,0.5]},{"type":"Mover","speed":[1.5,0.5]}],
       "children":[{"name":"Hero","layer":"Player","position":[0,0.75],
                    "components":[{"type":"Body2D","freezeRotation":true},
                                  {"type":"CapsuleCollider","size":[0.5,1]}]}]}]})"));
    // Over 100 frames the platform travels 3 right and 1 up, carrying the hero as its child while
    // gravity holds it down.
    w.step(100);
    const Vec2 rel = w.pos("/Platform/Hero") - w.pos("/Platform");
    EXPECT_NEAR(rel.x, 0, 0.05f);
    // The starting height is the resting height: 0.25 for half the platform plus 0.5 for half the
    // capsule.
    EXPECT_NEAR(rel.y, 0.75f, 0.05f);
}

TEST(Body, ParentedBodyWritesBackThroughItsParent)
{
    BodyWorld w;
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[
      {"name":"Frame","position":[10,0],"rotation":90,"scale":[2,2],
       "children":[{"name":"Ball","position":[0,0],"components":[{"type":"Body2D"},{"type":"CircleCollider"}]}]}]})"));
    // The simulated position is in world space and has to be converted into the parent's frame
    // before it is stored. With the parent turned by 90 degrees and scaled by 2, a fall along
    // world -y is a local move along -x of half the length.
    w.step(25);
    const Vec2 world = w.pos("/Frame/Ball");
    EXPECT_NEAR(world.x, 10, 1e-4) << "falls straight down in the world";
    EXPECT_NEAR(world.y, w.body("/Frame/Ball")->position().y, 1e-4);
    // Half a second of free fall is a little over 1.2 units.
    EXPECT_LT(world.y, -1);
}

TEST(Body, DefaultsAndBodyTypes)
{
    BodyWorld w;
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[
      {"name":"D","components":[{"type":"Body2D"},{"type":"BoxCollider","size":[3,3]}]},
      {"name":"K","position":[5,0],"components":[{"type":"Body2D","bodyType":"kinematic","velocity":[0,2]},{"type":"BoxCollider"}]},
      {"name":"S","position":[-5,0],"components":[{"type":"Body2D","bodyType":"static"},{"type":"BoxCollider"}]}]})"));
    eng::Body2D* d = w.body("/D");
    EXPECT_EQ(d->mass(), 1);
    EXPECT_EQ(d->gravityScale(), 1);
    EXPECT_EQ(d->linearDamping(), 0);
    EXPECT_EQ(d->bodyType(), eng::BodyType::Dynamic);
    // If the mass came from the collider's area of 9, this impulse would give 1/3 and not 3.
    d->addForce({0, 3}, eng::ForceMode::Impulse);
    EXPECT_NEAR(d->velocity().y, 3, 1e-5) << "mass 1 whatever the collider's size";
    // Static and kinematic bodies must ignore the impulse: /S may not move, and /K keeps the
    // velocity of 2 from the scene.
    w.body("/S")->addForce({0, 3}, eng::ForceMode::Impulse);
    w.body("/K")->addForce({0, 3}, eng::ForceMode::Impulse);
    w.step(50);
    EXPECT_EQ(w.pos("/S"), Vec2(-5, 0));
    EXPECT_NEAR(w.pos("/K").y, 2, 1e-4) << "kinematic: its velocity, no gravity, no force";
    // The switch keeps the velocity, so one step of gravity takes it from 2 to about 1.8.
    w.body("/K")->setBodyType(eng::BodyType::Dynamic);
    w.step(1);
    EXPECT_LT(w.body("/K")->velocity().y, 2) << "falls once dynamic";
}

TEST(Body, SleepingBodiesWakeForTeleportedAndNewTriggers)
{
    BodyWorld w;
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[
      {"name":"Ground","layer":"Ground","components":[{"type":"BoxCollider","size":[20,1]}]},
      {"name":"Box","layer":"Props","position":[0,1],"components":[{"type":"Body2D"},{"type":"BoxCollider"},
                                                                  {"type":"Recorder"}]},
      {"name":"Zone","layer":"Trigger","position":[8,5],
       "components":[{"type":"BoxCollider","size":[2,2],"isTrigger":true}]},
      {"name":"Later","layer":"Trigger","position":[0,1],
       "components":[{"type":"BoxCollider","size":[2,2],"isTrigger":true,"enabled":false}]}]})"));
    // Two seconds let the box land and lie still long enough to fall asleep; the rest of the test
    // depends on that.
    w.step(100);
    ASSERT_FALSE(w.body("/Box")->isAwake()) << "at rest it falls asleep";
    gLogs.clear();
    // The zone has no body, so only the teleport itself can wake the box. The log was cleared
    // before it, to drop the box's landing on the ground.
    w.find("/Zone")->setPosition2D({0, 1}); // a static trigger moved onto the sleeper
    w.step(1);
    EXPECT_EQ(gLogs["Box"], std::vector<std::string>{"enter:Zone@101"});
    w.step(100);
    ASSERT_FALSE(w.body("/Box")->isAwake());
    // This trigger was disabled in the scene and enters the world only now, around a body that
    // sleeps again and does not move.
    w.find("/Later")->getComponent<eng::BoxCollider>()->setEnabled(true);
    w.step(1);
    const std::vector<std::string>& box = gLogs["Box"];
    // Frame 202 is 100 + 1 + 100 + 1. The enter has to be searched for, because the stays of older
    // overlaps are delivered after the step's new events and so end the log.
    EXPECT_NE(std::find(box.begin(), box.end(), "enter:Later@202"), box.end());
    EXPECT_EQ(box.back(), "stay:Zone@202") << "stays go on for a sleeping body";
}

TEST(Body, SimulationIsDeterministic)
{
    auto run = [] {
        BodyWorld w;
        EXPECT_TRUE(w.load(R"({"version":1,"objects":[
          {"name":"Ground","layer":"Ground","components":[{"type":"BoxCollider","size":[20,1]}]},
          {"name":"A","position":[0,3],"rotation":20,"components":[{"type":"Body2D"},{"type":"BoxCollider"}]},
          {"name":"B","position":[0.3,5],"components":[{"type":"Body2D","mass":2},{"type":"CircleCollider"}]},
          {"name":"C","position":[-0.2,7],"components":[{"type":"Body2D"},{"type":"CapsuleCollider","material":"Bouncy"}]}]})"));
        w.step(200);
        std::vector<float> out;
        for (const char* p : {"/A", "/B", "/C"}) {
            out.push_back(w.pos(p).x);
            out.push_back(w.pos(p).y);
            out.push_back(eng::angleZ(w.find(p)->rotation()));
        }
        return out;
    };
    const std::vector<float> first = run();
    EXPECT_EQ(first, run());
    // And the same as every earlier build gave, to the last bit (hexadecimal floats): a change here is
    // a change to the simulation; if it is meant, put the new values.
    std::string bits;
    for (float v : first) {
        char s[32];
        std::snprintf(s, sizeof s, "%a ", double(v));
        bits += s;
    }
    EXPECT_EQ(bits, "0x1.5b7388p-2 0x1.03d21ap+0 -0x1.a2d4p-8 0x1.8c4e2ap-1 0x1.0285bcp+1 -0x1.6a19eap+5 "
                    "-0x1.5d7894p+2 0x1.c98dd4p-1 -0x1.9f7aa2p+6 ");
}

// An upright capsule pushed against a ledge whose corner meets it where its side becomes its round
// end: it must slide past the corner and fall, not hang there on the flat face of the box inside it.
class CapsuleAgainstACorner : public ::testing::TestWithParam<float> {};

TEST_P(CapsuleAgainstACorner, SlidesPastTheCornerAndFalls)
{
    BodyWorld w;
    // The ledge's top right corner at (0, 0); the capsule's lower round end centred GetParam() above
    // the corner's height, moving into the ledge.
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[
      {"name":"Ledge","position":[-1,-0.5],"components":[{"type":"Body2D","bodyType":"static"},
        {"type":"BoxCollider","size":[2,1]}]},
      {"name":"Hero","position":[0.5,)" +
                       std::to_string(GetParam() - 0.45f) + R"(],"components":[
        {"type":"Body2D","freezeRotation":true},{"type":"CapsuleCollider","size":[0.9,1.2],"offset":[0,0.6]}]}]})"));
    // The capsule's left side starts at 0.5 - 0.45 = 0.05 from the corner, so at 3 units per
    // second it arrives within the first step, before it has fallen noticeably.
    w.body("/Hero")->setVelocity({-3, 0});
    // In 1.2 s a free fall covers about 7 units, while a capsule caught on the corner stays near
    // its starting height of about -0.45. The limit of -1.5 lies clearly between the two.
    w.step(60);
    EXPECT_LT(w.pos("/Hero").y, -1.5f) << "held at (" << w.pos("/Hero").x << ", " << w.pos("/Hero").y << ")";
}

// The heights run from just below to just above the point where the straight side turns into the
// round end, so the corner meets either side of that seam.
INSTANTIATE_TEST_SUITE_P(Heights, CapsuleAgainstACorner,
                         ::testing::Values(-0.01f, 0.0f, 0.005f, 0.01f, 0.015f, 0.02f));

} // namespace
