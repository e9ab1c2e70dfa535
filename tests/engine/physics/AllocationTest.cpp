// The physics step runs every frame of steady play, with contacts beginning and ending, stays and
// probes: none of it may touch the heap.
#include "PhysicsTestSupport.h"
#include "support/AllocationCounter.h"

#include <gtest/gtest.h>

namespace {

using namespace physics_test;

// Counts what it hears without allocating.
class Tally : public eng::Component {
    EMBER_COMPONENT(Tally)
public:
    int events = 0;
    void onTriggerEnter(const eng::Contact&) override { ++events; }
    void onTriggerStay(const eng::Contact& c) override
    {
        ++events;
        if (c.otherObject->compareTag("Player"))
            c.otherObject->getComponent<eng::Body2D>()->addForce({0, 5});
    }
    void onTriggerExit(const eng::Contact&) override { ++events; }
    void onContactBegin(const eng::Contact&) override { ++events; }
    void onContactEnd(const eng::Contact&) override { ++events; }
    static void describe(eng::TypeBuilder<Tally>&) {}
};

TEST(Allocation, SteadyPhysicsStepsDoNotTouchTheHeap)
{
    World w([](eng::TypeRegistry& t) { t.add<Tally>(); });
    ASSERT_TRUE(w.load(R"({"version":1,"objects":[
      {"name":"Ground","layer":"Ground","components":[{"type":"BoxCollider","size":[20,1]},{"type":"Tally"}]},
      {"name":"Water","layer":"Water","position":[0,1.5],
       "components":[{"type":"BoxCollider","size":[4,2],"isTrigger":true},{"type":"Tally"}]},
      {"name":"Hero","tag":"Player","layer":"Player","position":[0,1],
       "components":[{"type":"Body2D","freezeRotation":true},{"type":"CapsuleCollider","size":[0.5,1]},{"type":"Tally"}]},
      {"name":"Crate","layer":"Props","position":[3,1],"components":[{"type":"Body2D"},{"type":"BoxCollider"}]},
      {"name":"Shot","layer":"Bullet","position":[-6,1],
       "components":[{"type":"Body2D","gravityScale":0},{"type":"CircleCollider","radius":0.2,"isTrigger":true},
                     {"type":"Tally"}]}]})"));
    w.step(30);
    eng::PhysicsWorld& p = w.physics();
    eng::Object* shot = w.find("/Shot");
    eng::Body2D* hero = w.body("/Hero");
    std::vector<eng::Collider*> hits;
    hits.reserve(16);
    auto run = [&](int steps) {
        for (int i = 0; i < steps; ++i) {
            // The shot flies in and out of the water; the hero walks; probes every step.
            shot->setPosition2D({i % 2 ? 0.0f : -6.0f, 1.5f});
            hero->setVelocity({i % 20 < 10 ? 1.0f : -1.0f, hero->velocity().y});
            p.physicsStep(0.02f);
            hits.clear();
            p.overlapCircleAll(eng::Vec2(0, 0.5f), 0.3f, eng::LayerMask::all(), hits);
            (void)p.overlapCircle({0, 0.5f}, 0.1f, eng::LayerMask::all());
            (void)p.raycast({0, 5}, {0, -1}, 10);
        }
    };
    run(50); // warm-up: every queue at its working size
    const int before = w.get<Tally>("/Water")->events;
    test::AllocationScope heap;
    run(200);
    EXPECT_EQ(heap.count(), 0);
    EXPECT_GT(w.get<Tally>("/Water")->events - before, 200) << "the run did deliver events";
}

} // namespace
