// Clips: events once per pass at any frame rate, events reaching the components' methods, and tracks
// that move children, switch them and their components, and set renderer fields.
#include "AnimTestSupport.h"

#include "engine/core/Log.h"
#include "engine/physics/BoxCollider.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"

#include <algorithm>

namespace {

using animtest::Echo;
using animtest::Probe;
using animtest::putController;

int countOf(const std::vector<std::string>& calls, const std::string& what)
{
    return int(std::count(calls.begin(), calls.end(), what));
}

// Builds a scene with one Hero that has an Animator and a Probe. The pieces are pasted in as raw
// JSON: extraComponents must start with a comma because it follows the Probe entry, and children
// must be a whole array.
std::string heroScene(const std::string& controller, const std::string& extraComponents = "",
                      const std::string& children = "[]")
{
    return R"({ "version": 1, "objects": [ { "name": "Hero", "components": [
        { "type": "Animator", "controller": ")" +
           controller + R"(" }, { "type": "Probe" })" + extraComponents + R"( ], "children": )" + children +
           " } ] }";
}

// The parameter is the frame time in seconds.
class EventsPerPass : public ::testing::TestWithParam<float> {};

// 2 s of a 0.25 s loop: the event at 0 fires on entry and at each of the 8 wraps, the others once in
// each of the 8 passes; the one-shot clip's events fire once, also when a frame jumps past them.
TEST_P(EventsPerPass, FireOncePerPassAtAnyFrameRate)
{
    const float dt = GetParam();
    test::TestWorld w(animtest::registerTestTypes);
    // The events are listed out of time order on purpose (0.19, 0, 0.07), so the order checks
    // below also show that the clip plays them by time and not by their place in the file.
    putController(w, "test/loop.json",
                  animtest::oneClipController(R"({ "length": 0.25, "loop": true, "events": [
        { "time": 0.19, "method": "Count", "arg": 2 }, { "time": 0, "method": "Count", "arg": 0 },
        { "time": 0.07, "method": "Count", "arg": 1 } ] })"));
    // The second event sits exactly on the clip's end, which a clip that does not loop must still
    // fire.
    putController(w, "test/once.json", animtest::oneClipController(R"({ "length": 0.3, "events": [
        { "time": 0.15, "method": "Count", "arg": 15 }, { "time": 0.3, "method": "Count", "arg": 30 } ] })"));
    ASSERT_TRUE(w.load(R"({ "version": 1, "objects": [
        { "name": "Loop", "components": [ { "type": "Animator", "controller": "test/loop.json" }, { "type": "Probe" } ] },
        { "name": "Once", "components": [ { "type": "Animator", "controller": "test/once.json" }, { "type": "Probe" } ] } ] })"));
    // The first step only enters the state at time 0, so one extra step is needed to cover the
    // full 2 s: 21 steps at 0.1 and 401 at 0.005. Adding 0.5 before the cast rounds to the nearest
    // count, so a quotient slightly below a whole number does not lose a step.
    w.step(1 + int(2.0f / dt + 0.5f), dt);
    const auto& loop = w.find("/Loop")->getComponent<Probe>()->calls;
    EXPECT_EQ(countOf(loop, "Count 0"), 9);
    EXPECT_EQ(countOf(loop, "Count 1"), 8);
    EXPECT_EQ(countOf(loop, "Count 2"), 8);
    // 9 + 8 + 8, so nothing else was recorded.
    EXPECT_EQ(loop.size(), 25u);
    // In time order within each pass.
    EXPECT_EQ(loop[0], "Count 0");
    EXPECT_EQ(loop[1], "Count 1");
    EXPECT_EQ(loop[2], "Count 2");
    EXPECT_EQ(loop[3], "Count 0");
    const auto& once = w.find("/Once")->getComponent<Probe>()->calls;
    // Comparing the whole list checks the order and also that neither event repeats while the
    // finished clip stays on its state.
    EXPECT_EQ(once, (std::vector<std::string>{"Count 15", "Count 30"}));
}

// At 0.1 s a pass lasts two and a half frames, so wraps fall inside a step and one step can cross
// several events. At 0.005 s a pass takes 50 frames and most of them cross no event.
INSTANTIATE_TEST_SUITE_P(FrameRates, EventsPerPass, ::testing::Values(0.1f, 0.005f));

TEST(AnimationClip, EventsReachEveryComponentOfTheObjectWithTheirArgument)
{
    test::TestWorld w(animtest::registerTestTypes);
    // The arguments cover each kind a method can take, plus two events that cannot be delivered:
    // 2.5 for a method that takes an int, and a method that no component has.
    putController(w, "test/events.json",
                  animtest::oneClipController(R"({ "length": 0.5, "loop": true, "events": [
        { "time": 0.1, "method": "Hit" }, { "time": 0.1, "method": "Count", "arg": 7 },
        { "time": 0.1, "method": "Scale", "arg": 0.5 }, { "time": 0.1, "method": "Scale", "arg": 2 },
        { "time": 0.1, "method": "Toggle", "arg": true }, { "time": 0.1, "method": "Name", "arg": "abc" },
        { "time": 0.2, "method": "Count", "arg": 2.5 }, { "time": 0.2, "method": "Missing" } ] })"));
    // The Echo shares the method Name with the Probe, and the child carries a Probe of its own to
    // show that events stay on the animator's object.
    ASSERT_TRUE(w.load(heroScene("test/events.json", R"(, { "type": "Echo" })",
                                 R"([ { "name": "Child", "components": [ { "type": "Probe" } ] } ])")));
    eng::LogCapture log;
    // The first step enters at 0 and the other ten cover 1 s, which is two passes of 0.5 s.
    w.step(11, 0.1f); // two passes
    const Probe* p = w.find("/Hero")->getComponent<Probe>();
    EXPECT_EQ(p->hits, 2);
    EXPECT_EQ(countOf(p->calls, "Count 7"), 2);
    // std::to_string writes a float with six decimals.
    EXPECT_EQ(countOf(p->calls, "Scale 0.500000"), 2);
    EXPECT_EQ(countOf(p->calls, "Scale 2.000000"), 2); // a whole number to a float method
    EXPECT_EQ(countOf(p->calls, "Toggle true"), 2);
    EXPECT_EQ(countOf(p->calls, "Name abc"), 2);
    // Each pass records five calls: one Count, two Scale, one Toggle and one Name. Hit only raises
    // its counter, so it is not in the list.
    EXPECT_EQ(p->calls.size(), 10u); // 2.5 cannot reach Count(int)
    EXPECT_EQ(countOf(w.find("/Hero")->getComponent<Echo>()->calls, "Name abc"), 2);
    const Probe* child = w.find("/Hero/Child")->getComponent<Probe>();
    // The child has the same methods, yet it must receive nothing.
    EXPECT_EQ(child->hits, 0);
    EXPECT_TRUE(child->calls.empty());
    // Both faulty events come up in each of the two passes, but each is reported once.
    EXPECT_EQ(log.count("event \"Missing\": no component of /Hero has this method"), 1);
    EXPECT_EQ(log.count("event \"Count\": Probe.Count takes an int"), 1);
}

TEST(AnimationClip, TracksMoveSwitchAndSetFields)
{
    test::TestWorld w(animtest::registerTestTypes);
    // One track for each kind of target: the transform, the active switch, a component's enabled
    // switch, and bool, colour, alpha, string, float and int fields. Colour keys appear in both
    // notations, hex text and a number list.
    putController(w, "test/tracks.json", animtest::oneClipController(R"({ "length": 1, "tracks": [
        { "path": "Body", "property": "position", "keys": [[0, [0, 0]], [1, [2, 1]]] },
        { "path": "Body", "property": "rotation", "interp": "step", "keys": [[0, 0], [0.5, 90]] },
        { "path": "Body", "property": "scale", "keys": [[0, 1], [1, 3]] },
        { "path": "Spark", "property": "active", "keys": [[0, false], [0.2, true]] },
        { "path": "Hitbox", "component": "BoxCollider", "field": "enabled", "keys": [[0, false], [0.3, true]] },
        { "path": "Body", "component": "SpriteRenderer", "field": "flipX", "keys": [[0, false], [0.4, true]] },
        { "path": "Body", "component": "SpriteRenderer", "field": "color", "keys": [[0, "#000000"], [1, [1, 1, 1, 1]]] },
        { "path": "Label", "component": "Text", "field": "color.a", "keys": [[0, 1], [1, 0]] },
        { "path": "Body", "component": "Probe", "field": "label", "keys": [[0, "a"], [0.5, "b"]] },
        { "path": "Body", "component": "Probe", "field": "amount", "keys": [[0, 0], [1, 10]] },
        { "path": "Body", "component": "Probe", "field": "level", "keys": [[0, 1], [0.5, 2]] } ] })"));
    // The starting values differ from the first keys where it matters: Body stands at (5, 5), so
    // reaching (0, 0) proves a write, while its depth of 0.5 and the label's own colour show what
    // must be left untouched.
    ASSERT_TRUE(w.load(heroScene("test/tracks.json", "", R"([
        { "name": "Body", "position": [5, 5, 0.5], "components": [ { "type": "SpriteRenderer" }, { "type": "Probe" } ] },
        { "name": "Spark", "active": false },
        { "name": "Label", "components": [ { "type": "Text", "color": [0.2, 0.4, 0.6, 1] } ] },
        { "name": "Hitbox", "components": [ { "type": "BoxCollider" } ] } ])")));
    eng::Object* body = w.find("/Hero/Body");
    eng::Object* spark = w.find("/Hero/Spark");
    auto* hitbox = w.find("/Hero/Hitbox")->getComponent<eng::BoxCollider>();
    auto* sprite = body->getComponent<eng::SpriteRenderer>();
    Probe* bodyProbe = body->getComponent<Probe>();
    auto* label = w.find("/Hero/Label")->getComponent<eng::Text>();

    w.step(1, 0.1f); // enters at 0: every track written
    EXPECT_EQ(body->localPosition(), eng::Vec3(0, 0, 0.5f));
    EXPECT_FALSE(hitbox->enabled());
    // Switching the component off must also take the collider out of the physics world, not just
    // change a flag.
    EXPECT_FALSE(hitbox->inWorld());
    EXPECT_EQ(sprite->color, (eng::Color{0, 0, 0, 1}));
    EXPECT_EQ(bodyProbe->label, "a");

    w.step(3, 0.1f); // 0.3 s
    EXPECT_TRUE(spark->activeSelf());
    // Its key lies at 0.3, so a key already counts at its own time; the flipX key at 0.4 does not
    // yet.
    EXPECT_TRUE(hitbox->enabled());
    EXPECT_TRUE(hitbox->inWorld());
    EXPECT_FALSE(sprite->flipX);
    // Blending from 1 to 2 over 0.5 s would give 1.6 here, so a value of 1 shows that the key is
    // held.
    EXPECT_EQ(bodyProbe->level, 1); // whole-number fields step
    // The step interpolation holds 0 until the key at 0.5; a linear track would already be at 54
    // degrees.
    EXPECT_NEAR(eng::angleZ(body->localRotation()), 0.0f, 1e-3f);

    w.step(2, 0.1f); // 0.5 s
    // Halfway through the 1 s clip, the linear tracks stand at the middle of their keys: position
    // (1, 0.5), scale 2, amount 5.
    EXPECT_NEAR(body->localPosition().x, 1.0f, 1e-4f);
    EXPECT_NEAR(body->localPosition().y, 0.5f, 1e-4f);
    EXPECT_EQ(body->localPosition().z, 0.5f); // [x, y] keys keep z
    EXPECT_NEAR(eng::angleZ(body->localRotation()), 90.0f, 1e-3f);
    EXPECT_NEAR(body->localScale().x, 2.0f, 1e-4f);
    EXPECT_NEAR(body->localScale().y, 2.0f, 1e-4f);
    // A scale key with a single number sets x and y and leaves z alone.
    EXPECT_EQ(body->localScale().z, 1.0f);
    EXPECT_TRUE(sprite->flipX);
    EXPECT_NEAR(sprite->color.r, 0.5f, 1e-4f);
    EXPECT_NEAR(label->color.a, 0.5f, 1e-4f);
    EXPECT_EQ(label->color.g, 0.4f); // only the alpha
    EXPECT_EQ(bodyProbe->label, "b");
    EXPECT_NEAR(bodyProbe->amount, 5.0f, 1e-4f);
    EXPECT_EQ(bodyProbe->level, 2);

    // Values are written when they change: code may set what the clip no longer changes.
    sprite->flipX = false;
    w.step(2, 0.1f);
    EXPECT_FALSE(sprite->flipX);
    // The position track is still moving at 0.7 s, 0.7 × 2 = 1.4, so the clip is playing on while
    // flipX keeps the value set by code.
    EXPECT_NEAR(body->localPosition().x, 1.4f, 1e-4f);

    w.step(10, 0.1f); // past the end: the last keys stay
    EXPECT_EQ(body->localPosition(), eng::Vec3(2, 1, 0.5f));
    EXPECT_NEAR(label->color.a, 0.0f, 1e-6f);
}

TEST(AnimationClip, MissingTargetsWarnOnceAndTheRestStillPlays)
{
    test::TestWorld w(animtest::registerTestTypes);
    // Five tracks fail, each for a different reason: no such child, no such component, no such
    // field, a value of the wrong type, and an alpha suffix on a field that is not a colour. The
    // sixth is valid and must keep moving Body.
    putController(w, "test/missing.json",
                  animtest::oneClipController(R"({ "length": 0.2, "loop": true, "tracks": [
        { "path": "Ghost", "property": "position", "keys": [[0, [0, 0]], [0.2, [1, 1]]] },
        { "path": "Body", "component": "Nope", "field": "x", "keys": [[0, 1]] },
        { "path": "Body", "component": "Probe", "field": "nothing", "keys": [[0, 1]] },
        { "path": "Body", "component": "Probe", "field": "flag", "keys": [[0, "yes"]] },
        { "path": "Body", "component": "Probe", "field": "label.a", "keys": [[0, 1]] },
        { "path": "Body", "property": "position", "keys": [[0, [0, 0]], [0.2, [1, 0]]] } ] })"));
    ASSERT_TRUE(w.load(heroScene("test/missing.json", "",
                                 R"([ { "name": "Body", "components": [ { "type": "Probe" } ] } ])")));
    eng::LogCapture log;
    w.step(1, 0.05f);
    w.find("/Hero")->setActive(false); // a restart binds again: still one warning each
    w.find("/Hero")->setActive(true);
    w.step(20, 0.05f);
    EXPECT_EQ(log.count("track Ghost.position: no child \"Ghost\""), 1);
    EXPECT_EQ(log.count("track Body:Nope.x: /Hero/Body has no Nope"), 1);
    EXPECT_EQ(log.count("track Body:Probe.nothing: Probe has no field \"nothing\""), 1);
    EXPECT_EQ(log.count("track Body:Probe.flag: Probe.flag: expected true or false"), 1);
    EXPECT_EQ(log.count("track Body:Probe.label.a: \"label\" is a string, not a colour"), 1);
    // The total rules out any further message, including a repeat from the second binding or from
    // later loops.
    EXPECT_EQ(log.lines().size(), 5u);
    // Of the 20 steps the first enters at 0, leaving 19 × 0.05 = 0.95 s. Four passes take 0.8 s,
    // and 0.15 of 0.2 s gives x = 0.75.
    EXPECT_NEAR(w.find("/Hero/Body")->localPosition().x, 0.75f,
                1e-4f); // 0.95 s after the restart: 4 passes and 0.15 s
}

TEST(AnimationClip, AnEventThatDeactivatesItsObjectEndsTheFrameSafely)
{
    test::TestWorld w(animtest::registerTestTypes);
    // Deactivate and the first Hit share the time 0.1, with Deactivate listed first, so the object
    // is already off when the turn of Hit comes within the same frame.
    putController(w, "test/off.json", animtest::oneClipController(R"({ "length": 1, "events": [
        { "time": 0.1, "method": "Deactivate" }, { "time": 0.1, "method": "Hit" }, { "time": 0.2, "method": "Hit" } ] })"));
    ASSERT_TRUE(w.load(heroScene("test/off.json")));
    // One step to enter at 0 and one to reach 0.1.
    w.step(2, 0.1f);
    eng::Object* hero = w.find("/Hero");
    EXPECT_FALSE(hero->activeSelf());
    // Neither the Hit of the same moment nor the later one may arrive.
    EXPECT_EQ(hero->getComponent<Probe>()->hits, 0);
    hero->setActive(true);
    // Switching the object on again starts the state from the beginning instead of resuming at
    // 0.1, so this step only enters it and the normalized time is 0.
    w.step(1, 0.1f); // restarts at 0
    EXPECT_EQ(hero->getComponent<eng::Animator>()->stateName(), "Play");
    EXPECT_NEAR(hero->getComponent<eng::Animator>()->normalizedTime(), 0.0f, 1e-6f);
}

} // namespace
