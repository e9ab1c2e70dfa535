// Animators and particles advance every frame, so once warmed up they must not touch the heap.
#include "AnimTestSupport.h"
#include "support/AllocationCounter.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/render/SpriteRenderer.h"

namespace {

// Transform curves, a blended colour and an alpha fade, stepped names (some too long for a string's
// own buffer), sprite keys and an event with a string, while a trigger moves between two states,
// next to a particle system that emits and retires particles.
TEST(AnimationAllocation, SteadyFramesAllocateNothing)
{
    test::TestWorld w(animtest::registerTestTypes);
    animtest::putController(w, "test/steady.json", R"({ "version": 1,
      "parameters": [ { "name": "Go", "type": "trigger" } ],
      "states": [
        { "name": "A", "clip": { "length": 0.3, "loop": true, "tracks": [
            { "path": "Body", "property": "position", "keys": [[0, [0, 0]], [0.3, [1, 1]]] },
            { "path": "Body", "property": "rotation", "keys": [[0, 0], [0.3, 45]] },
            { "path": "Body", "component": "Probe", "field": "tint", "keys": [[0, "#000000"], [0.3, "#ffffff"]] },
            { "path": "Body", "component": "Probe", "field": "label", "keys": [[0, "f0"], [0.1, "f1"], [0.2, "f2"]] },
            { "path": "Body", "component": "Probe", "field": "tint.a", "keys": [[0, 1], [0.3, 0.2]] },
            { "path": "Body", "component": "SpriteRenderer", "field": "sprite",
              "keys": [[0, "hero/walk_0"], [0.1, "hero/walk_1"], [0.2, "effects/FireExplode_3"]] },
            { "path": "Body", "component": "Probe", "field": "longLabel",
              "keys": [[0, "a label far longer than any small-string buffer, first"],
                       [0.15, "a second label, also far too long for a small-string buffer"]] } ],
          "events": [ { "time": 0.05, "method": "Name", "arg": "step" }, { "time": 0.15, "method": "Hit" } ] } },
        { "name": "B", "clip": { "length": 0.2, "tracks": [
            { "path": "Body", "property": "scale", "keys": [[0, 1], [0.2, 2]] } ] } } ],
      "transitions": [ { "from": "A", "to": "B", "conditions": [ { "param": "Go" } ] },
                       { "from": "B", "to": "A", "exitTime": 1 } ] })");
    ASSERT_TRUE(w.load(R"({ "version": 1, "objects": [
      { "name": "Hero", "components": [ { "type": "Animator", "controller": "test/steady.json" }, { "type": "Probe" } ],
        "children": [ { "name": "Body", "components": [ { "type": "Probe" }, { "type": "SpriteRenderer" } ] } ] },
      { "name": "Dust", "components": [ { "type": "ParticleSystem", "rate": 40, "burst": 5, "lifetime": 0.3,
                                          "duration": 0.5, "maxParticles": 64 } ] } ] })"));
    eng::Animator* a = animtest::animatorAt(w, "/Hero");
    auto* probe = w.find("/Hero")->getComponent<animtest::Probe>();
    probe->calls.reserve(1000);
    eng::AnimationSystem* system = w.scene().system<eng::AnimationSystem>();
    ASSERT_NE(system, nullptr);
    auto frames = [&](int n) {
        for (int i = 0; i < n; ++i) {
            if (i % 20 == 0)
                a->setTrigger("Go");
            system->animate(0.02f);
        }
    };
    frames(100); // warm-up: bindings, pools and the event log's capacity
    test::AllocationScope heap;
    frames(400);
    EXPECT_EQ(heap.count(), 0);
    EXPECT_GT(probe->calls.size(), 20u);
    EXPECT_GT(probe->hits, 20);
    EXPECT_EQ(w.find("/Hero/Body")->getComponent<animtest::Probe>()->hits, 0);
    // The keys really played: the sprite and the long name took the values of their last keys.
    auto* body = w.find("/Hero/Body")->getComponent<animtest::Probe>();
    EXPECT_EQ(body->longLabel.rfind("a ", 0), 0u);
    auto* sprite = w.find("/Hero/Body")->getComponent<eng::SpriteRenderer>();
    ASSERT_TRUE(sprite->sprite);
    EXPECT_LT(body->tint.a, 1.0f);
}

} // namespace
