// The frame order and lifecycle of components, as one table of expected call sequences.
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <functional>
#include <utility>

namespace {

// The log that the components below write to. It points at a vector local to the running test, so
// each test sets it before loading and clears it before that vector goes away. Probe::log accepts
// null, but LateOnly and PrivatePhysics write without a check and may run only while it is set.
std::vector<std::string>* gCalls = nullptr;

// Writes "id:hook" to the log for each lifecycle call. The switches below let a case make the
// probe act from inside a hook, once for each time they are set.
class Probe : public eng::Component {
    EMBER_COMPONENT(Probe)
public:
    // Loaded from the scene data before onCreate, which is why even the first entry reads
    // "a:create".
    std::string id = "p";
    void onCreate() override { log("create"); }
    void onEnable() override { log("enable"); }
    void onDisable() override { log("disable"); }
    void onStart() override { log("start"); }
    void physicsUpdate() override
    {
        log("physics");
        spawn(spawnOnPhysics);
    }
    void update() override
    {
        log("update");
        spawn(spawnOnUpdate);
        // The exchange empties the member before the call, so the callback runs once, and the
        // callable lives in a temporary while it switches or destroys objects.
        if (onUpdate)
            std::exchange(onUpdate, nullptr)(scene());
        if (startRoutineOnUpdate) {
            startRoutineOnUpdate = false;
            startRoutine(R());
        }
    }
    void lateUpdate() override { log("late"); }
    void onDestroy() override { log("destroy"); }
    void onAppPause(bool p) override { log(p ? "pause" : "resume"); }
    // The two entries stand on either side of the wait, so the log shows where in the frame a
    // routine begins and where it resumes.
    eng::Routine R()
    {
        log("routine-begin");
        co_await eng::nextFrame();
        log("routine-resume");
    }
    bool startRoutineOnUpdate = false;
    // Runs once in the next update (switching others on or off in the middle of the pass).
    std::function<void(eng::Scene&)> onUpdate;
    // Creates one object with a probe "c" the next time the hook runs (a projectile fired).
    bool spawnOnUpdate = false;
    bool spawnOnPhysics = false;
    static void describe(eng::TypeBuilder<Probe>& t) { t.field("id", &Probe::id); }

private:
    // Takes the flag by reference to clear it, so one request makes one object. The new probe's
    // own flags are false, so it spawns nothing further.
    void spawn(bool& when)
    {
        if (!when)
            return;
        when = false;
        // Built detached so the probe has its id before its lifecycle runs.
        eng::Object* o = scene().createObject("C", nullptr, true);
        o->addComponent<Probe>()->id = "c";
        // Create and enable run inside this call, so their entries directly follow that of the
        // hook that spawned the object.
        scene().attach(o);
    }
    void log(const char* what)
    {
        if (gCalls)
            gCalls->push_back(id + ":" + what);
    }
};

// Neither the path nor the type is checked: the object must exist and have a Probe as its first
// component.
Probe& probe(test::TestWorld& w, const char* path)
{
    return *static_cast<Probe*>(w.find(path)->component(0));
}

// Both probes started, B switched off again, and the calls so far forgotten.
void started(test::TestWorld& w)
{
    // B has to run a frame here to get its start call over with. Switching it on again later then
    // logs only an enable, and it can join a pass already under way.
    w.find("/B")->setActive(true);
    w.step(1, 0.005f); // with the case's 0.01 s frame, short of a physics step
    w.find("/B")->setActive(false);
    gCalls->clear();
}

// One row of the table. The expected calls begin with those from loading the scene, unless act
// calls started(), which clears the log.
struct Case {
    const char* name;
    std::function<void(test::TestWorld&)> act;
    std::vector<std::string> expected;
};

class Lifecycle : public ::testing::TestWithParam<Case> {};

TEST_P(Lifecycle, CallsInFrameOrder)
{
    std::vector<std::string> calls;
    // Set before the load, because loading already logs A's create and enable.
    gCalls = &calls;
    test::TestWorld w([](eng::TypeRegistry& t) { t.add<Probe>(); });
    w.load(R"({"version":1,"objects":[
        {"name":"A","components":[{"type":"Probe","id":"a"}]},
        {"name":"B","active":false,"components":[{"type":"Probe","id":"b"}]}]})");
    GetParam().act(w);
    // Stops the log before the world is torn down, so that teardown adds no entries, and leaves no
    // pointer to the local vector behind.
    gCalls = nullptr;
    EXPECT_EQ(calls, GetParam().expected);
}

// Physics runs in steps of 0.02 s and carries unused time over: a frame of 0.01 s has no step, a
// second one completes a step, and a frame of 0.04 s has two.
const Case kCases[] = {
    {"load_creates_active_only", [](test::TestWorld&) {}, {"a:create", "a:enable"}},
    {"first_frame",
     [](test::TestWorld& w) { w.step(1, 0.02f); },
     // Start comes before the first physics step.
     {"a:create", "a:enable", "a:start", "a:physics", "a:update", "a:late"}},
    {"no_physics_step_in_short_frame",
     [](test::TestWorld& w) { w.step(1, 0.01f); },
     {"a:create", "a:enable", "a:start", "a:update", "a:late"}},
    {"activation_runs_create_then_enable_then_start",
     [](test::TestWorld& w) {
         // Create and enable happen within setActive, so they come before a:start, although A was
         // loaded first; the start calls wait for the frame.
         w.find("/B")->setActive(true);
         w.step(1, 0.01f);
     },
     {"a:create", "a:enable", "b:create", "b:enable", "a:start", "b:start", "a:update", "b:update", "a:late",
      "b:late"}},
    {"deactivate_disables_and_skips_frames",
     [](test::TestWorld& w) {
         w.step(1, 0.01f);
         // The disable is logged at once, inside the call. The next frame would complete a physics
         // step, yet A gets no call from it.
         w.find("/A")->setActive(false);
         w.step(1, 0.01f);
     },
     {"a:create", "a:enable", "a:start", "a:update", "a:late", "a:disable"}},
    {"disabled_component_gets_no_update_but_keeps_start_for_later",
     [](test::TestWorld& w) {
         // A is switched off before it has started. The first frame passes it by, and the start
         // still owed comes in the second, after the new enable.
         w.find("/A")->component(0)->setEnabled(false);
         w.step(1, 0.01f);
         w.find("/A")->component(0)->setEnabled(true);
         w.step(1, 0.01f);
     },
     // The two 0.01 s frames add up to one physics step.
     {"a:create", "a:enable", "a:disable", "a:enable", "a:start", "a:physics", "a:update", "a:late"}},
    {"destroy_at_end_of_frame",
     [](test::TestWorld& w) {
         // Only marks the object: it can still be found, gets its whole next frame, and is
         // disabled and destroyed after the late updates.
         w.scene().destroy(w.find("/A"));
         EXPECT_NE(w.find("/A"), nullptr);
         w.step(1, 0.01f);
         EXPECT_EQ(w.find("/A"), nullptr);
     },
     {"a:create", "a:enable", "a:start", "a:update", "a:late", "a:disable", "a:destroy"}},
    {"routine_runs_at_once_then_after_updates_of_next_frame",
     [](test::TestWorld& w) {
         // The routine runs up to its first wait inside A's update, so its first entry comes
         // before a:late. It resumes in the second frame between the update and late passes.
         static_cast<Probe*>(w.find("/A")->component(0))->startRoutineOnUpdate = true;
         w.step(2, 0.01f);
     },
     {"a:create", "a:enable", "a:start", "a:update", "a:routine-begin", "a:late", "a:physics", "a:update",
      "a:routine-resume", "a:late"}},
    // Objects created at run time start before their first physics step too.
    {"created_in_update_starts_before_its_first_step",
     [](test::TestWorld& w) {
         w.step(1, 0.02f);
         // The new probe has not started, so it gets neither update nor late in the frame that
         // creates it. Its start opens the next frame, ahead of physics.
         static_cast<Probe*>(w.find("/A")->component(0))->spawnOnUpdate = true;
         w.step(1, 0.02f);
         w.step(1, 0.02f);
     },
     {"a:create", "a:enable", "a:start", "a:physics", "a:update", "a:late", "a:physics", "a:update",
      "c:create", "c:enable", "a:late", "c:start", "a:physics", "c:physics", "a:update", "c:update", "a:late",
      "c:late"}},
    {"created_in_a_step_starts_before_the_next_step",
     [](test::TestWorld& w) {
         static_cast<Probe*>(w.find("/A")->component(0))->spawnOnPhysics = true;
         // Two physics steps in one frame: c is created in the first, starts between them, and
         // takes part in the second and in the update that follows.
         w.step(1, 0.04f);
     },
     {"a:create", "a:enable", "a:start", "a:physics", "c:create", "c:enable", "c:start", "a:physics",
      "c:physics", "a:update", "c:update", "a:late", "c:late"}},
    // Switched on or off in the middle of a pass: called in this pass by its place in the order.
    {"switched_on_mid_pass_after_the_caller_runs_this_pass",
     [](test::TestWorld& w) {
         started(w);
         probe(w, "/A").onUpdate = [](eng::Scene& s) { s.findPath("/B")->setActive(true); };
         w.step(1, 0.01f);
     },
     {"a:update", "b:enable", "b:update", "a:late", "b:late"}},
    {"switched_on_mid_pass_before_the_caller_waits",
     [](test::TestWorld& w) {
         started(w);
         w.find("/B")->setActive(true);
         w.find("/A")->component(0)->setEnabled(false);
         // A stands before B, so the update pass has already gone by it and A misses that update.
         // The late pass begins afresh and includes it.
         probe(w, "/B").onUpdate = [](eng::Scene& s) { s.findPath("/A")->component(0)->setEnabled(true); };
         w.step(1, 0.01f);
     },
     {"b:enable", "a:disable", "b:update", "a:enable", "a:late", "b:late"}},
    {"switched_off_mid_pass_is_skipped",
     [](test::TestWorld& w) {
         started(w);
         w.find("/B")->setActive(true);
         // B stands after A, so the pass has not reached it yet; it is disabled on the spot and
         // gets neither update nor late.
         probe(w, "/A").onUpdate = [](eng::Scene& s) { s.findPath("/B")->setActive(false); };
         w.step(1, 0.01f);
     },
     {"b:enable", "a:update", "b:disable", "a:late"}},
    {"destroyed_at_once_mid_pass_is_skipped",
     [](test::TestWorld& w) {
         started(w);
         w.find("/B")->setActive(true);
         // Unlike destroy, this disables and destroys B inside the call, while the pass is still
         // running, and the pass must go on without touching it.
         probe(w, "/A").onUpdate = [](eng::Scene& s) { s.destroyImmediate(s.findPath("/B")); };
         w.step(1, 0.01f);
     },
     {"b:enable", "a:update", "b:disable", "b:destroy", "a:late"}},
    // Out of the frame calls, a component stays switched on: it hears everything else.
    {"without_frame_calls_only_the_frame_steps_are_skipped",
     [](test::TestWorld& w) {
         w.step(1, 0.02f);
         // The second frame leaves no entries at all, not even a disable, while pause and resume
         // still arrive.
         w.find("/A")->component(0)->setFrameCalls(false);
         w.step(1, 0.02f);
         w.engine().appPause(true);
         w.engine().appPause(false);
         w.find("/A")->component(0)->setFrameCalls(true);
         w.step(1, 0.02f);
     },
     {"a:create", "a:enable", "a:start", "a:physics", "a:update", "a:late", "a:pause", "a:resume",
      "a:physics", "a:update", "a:late"}},
    {"frame_calls_given_back_mid_pass_come_by_their_place",
     [](test::TestWorld& w) {
         started(w);
         w.find("/B")->setActive(true);
         w.find("/B")->component(0)->setFrameCalls(false);
         probe(w, "/A").onUpdate = [](eng::Scene& s) { s.findPath("/B")->component(0)->setFrameCalls(true); };
         w.step(1, 0.01f);
     },
     {"b:enable", "a:update", "b:update", "a:late", "b:late"}},
    {"app_pause_reaches_active_components",
     [](test::TestWorld& w) {
         w.engine().appPause(true);
         w.engine().appPause(false);
     },
     {"a:create", "a:enable", "a:pause", "a:resume"}},
    // Closing runs the app pause handlers first, so closing loses nothing; once, if paused already.
    {"shutdown_pauses_first",
     [](test::TestWorld& w) { w.engine().shutdown(); },
     {"a:create", "a:enable", "a:pause"}},
    {"shutdown_while_paused_pauses_once",
     [](test::TestWorld& w) {
         // The app is paused already, so the shutdown below must not log a second pause.
         w.engine().appPause(true);
         w.engine().shutdown();
     },
     {"a:create", "a:enable", "a:pause"}},
};

// The case name becomes part of the test's name, so it has to be unique and made of letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Table, Lifecycle, ::testing::ValuesIn(kCases),
                         [](const auto& info) { return std::string(info.param.name); });

TEST(Objects, RefsReadEmptyAfterDestruction)
{
    test::TestWorld w;
    eng::Object* a = w.scene().createObject("A");
    // Destroyed along with its parent, so the reference to it must read empty too, although
    // destroy is called on the parent alone.
    eng::Object* child = w.scene().createObject("Child", a);
    eng::Ref<eng::Object> ra(a), rc(child);
    w.scene().destroy(a);
    EXPECT_TRUE(ra) << "still there until the end of the frame";
    w.step();
    EXPECT_FALSE(ra);
    EXPECT_FALSE(rc);
}

TEST(Objects, DelayedDestructionCountsGameTime)
{
    test::TestWorld w;
    eng::Ref<eng::Object> r(w.scene().createObject("A"));
    // Due after 0.1 s of game time. The 20 frames at scale 0 add nothing, the next four reach 0.08
    // s, and the fifth reaches 0.1 s.
    w.scene().destroy(r.get(), 0.1f);
    w.scene().time().setTimeScale(0);
    w.step(20, 0.02f);
    EXPECT_TRUE(r) << "no game time passes at time scale 0";
    w.scene().time().setTimeScale(1);
    w.step(4, 0.02f);
    EXPECT_TRUE(r);
    w.step(1, 0.02f);
    EXPECT_FALSE(r);
}

// P is moved, turned and scaled so that a wrong conversion between local and world space shows in
// C's position.
TEST(Objects, ReparentingKeepsWorldPose)
{
    test::TestWorld w;
    eng::Object* p = w.scene().createObject("P");
    p->setLocalPosition({10, 5, 0});
    p->setLocalRotation(eng::rotationZ(90));
    p->setLocalScale({2, 2, 1});
    eng::Object* c = w.scene().createObject("C");
    c->setLocalPosition({1, 2, 0});
    c->setParent(p);
    EXPECT_NEAR(c->position().x, 1, 1e-4);
    EXPECT_NEAR(c->position().y, 2, 1e-4);
    // Moving P by 1 must carry C from x = 1 to x = 2, which shows that C really hangs under P and
    // did not just keep its old position.
    p->setLocalPosition({11, 5, 0});
    EXPECT_NEAR(c->position().x, 2, 1e-4);
    c->setParent(nullptr);
    EXPECT_NEAR(c->position().x, 2, 1e-4);
    EXPECT_NEAR(c->localScale().x, 1, 1e-4);
}

TEST(Objects, LookUps)
{
    test::TestWorld w([](eng::TypeRegistry& t) { t.add<Probe>(); });
    w.load(R"({"version":1,"objects":[
        {"name":"Canvas","tag":"Canvas","children":[
            {"name":"PausePanel","active":false,"children":[{"name":"MainPanel","children":[{"name":"SavePosButton"}]}]}]},
        {"name":"Player","tag":"Player","components":[{"type":"Probe","id":"p"}]},
        {"name":"Ghost","tag":"Player","active":false}]})");
    eng::Object* canvas = w.scene().findWithTag("Canvas");
    ASSERT_NE(canvas, nullptr);
    EXPECT_NE(canvas->find("PausePanel/MainPanel/SavePosButton"), nullptr)
        << "child paths reach inactive objects";
    // MainPanel is not switched off itself; it counts as inactive because its parent PausePanel
    // is.
    EXPECT_EQ(w.scene().findByName("MainPanel"), nullptr) << "by name: active objects only";
    EXPECT_EQ(w.scene().findWithTag("Player")->name(), "Player");
    std::vector<eng::Object*> players;
    // Ghost has the tag as well but is inactive, so Player is the one match.
    w.scene().findObjectsWithTag("Player", players);
    EXPECT_EQ(players.size(), 1u);
    EXPECT_NE(w.scene().findObjectOfType<Probe>(), nullptr);
    // Player has no parent, so this finds the Probe on the object itself: the search begins there.
    EXPECT_EQ(w.find("/Player")->getComponentInParent<Probe>(), w.scene().findObjectOfType<Probe>());
}

// The fields listed in describe are what the scene data can set, and the test below expects a copy
// to carry them over.
class Holder : public eng::Component {
    EMBER_COMPONENT(Holder)
public:
    eng::Ref<eng::Object> inner, outer;
    int n = 0;
    static void describe(eng::TypeBuilder<Holder>& t)
    {
        t.field("inner", &Holder::inner);
        t.field("outer", &Holder::outer);
        t.field("n", &Holder::n);
    }
};

TEST(Objects, InstantiateCopiesFieldsAndRemapsInnerRefs)
{
    test::TestWorld w([](eng::TypeRegistry& t) { t.add<Holder>(); });
    w.load(R"({"version":1,"objects":[
        {"name":"Elsewhere"},
        {"name":"T","components":[{"type":"Holder","inner":"Kid","outer":"/Elsewhere","n":7}],
         "children":[{"name":"Kid"}]}]})");
    // The references are written as paths: "Kid" is looked up from T itself, "/Elsewhere" from the
    // scene's root.
    eng::Object* copy = w.scene().instantiate(*w.find("/T"), {3, 4, 0}, eng::rotationZ(0));
    auto* h = copy->getComponent<Holder>();
    EXPECT_EQ(h->n, 7);
    // Must be the copy's own Kid; a plain copy of the reference would still point into the
    // original T. The outer reference, to an object outside T, stays as it was.
    EXPECT_EQ(h->inner.get(), copy->find("Kid"));
    EXPECT_EQ(h->outer.get(), w.find("/Elsewhere"));
    EXPECT_FLOAT_EQ(copy->position().x, 3);
}

// Halves the physics step in its first step, as slow motion does.
class StepChanger : public eng::Component {
    EMBER_COMPONENT(StepChanger)
public:
    int steps = 0;
    void physicsUpdate() override
    {
        if (steps++ == 0)
            scene().time().setFixedDeltaTime(0.01f);
    }
    static void describe(eng::TypeBuilder<StepChanger>&) {}
};

// If the change waited for the next frame, the 0.04 s would hold two steps of 0.02 instead of
// three.
TEST(Frames, AStepLengthChangedInAStepHoldsForTheRestOfTheFrame)
{
    test::TestWorld w([](eng::TypeRegistry& t) { t.add<StepChanger>(); });
    w.load(R"({"version":1,"objects":[{"name":"S","components":[{"type":"StepChanger"}]}]})");
    w.step(1, 0.04f); // one step of 0.02, then the 0.02 left in steps of 0.01
    EXPECT_EQ(w.find("/S")->getComponent<StepChanger>()->steps, 3);
}

// Components are called only in the frame phases their type takes part in; a hook overridden in a
// base between, or privately, still counts.
class LateOnly : public eng::Component {
    EMBER_COMPONENT(LateOnly)
public:
    void lateUpdate() override { gCalls->push_back("late-only:late"); }
    static void describe(eng::TypeBuilder<LateOnly>&) {}
};
// Declares no hook of its own; its late update comes from LateOnly, and the type must still be
// listed for the late pass.
class FromBase : public LateOnly {
    EMBER_COMPONENT(FromBase)
public:
    static void describe(eng::TypeBuilder<FromBase>&) {}
};
class PrivatePhysics : public eng::Component {
    EMBER_COMPONENT(PrivatePhysics)
public:
    static void describe(eng::TypeBuilder<PrivatePhysics>&) {}

private:
    void physicsUpdate() override { gCalls->push_back("private:physics"); }
};
// Overrides no frame hook, so its mask is 0 and it leaves nothing in the log.
class Quiet : public eng::Component {
    EMBER_COMPONENT(Quiet)
public:
    static void describe(eng::TypeBuilder<Quiet>&) {}
};

// Checks the hook mask of each type first, then that a running world makes just the calls the
// masks promise.
TEST(Frames, EachTypeIsCalledInTheStepsItOverrides)
{
    struct Row {
        const eng::TypeInfo& type;
        uint8_t hooks;
    };
    // The whole mask is compared, so a bit set for a hook that the type does not override fails as
    // well as a missing one.
    const Row rows[] = {
        {eng::typeInfoOf<Probe>(), eng::kPhysicsUpdateHook | eng::kUpdateHook | eng::kLateUpdateHook},
        {eng::typeInfoOf<LateOnly>(), eng::kLateUpdateHook},
        {eng::typeInfoOf<FromBase>(), eng::kLateUpdateHook},
        {eng::typeInfoOf<PrivatePhysics>(), eng::kPhysicsUpdateHook},
        {eng::typeInfoOf<Quiet>(), 0},
    };
    // Compared as int so that a failure prints numbers; a uint8_t would be shown as a character.
    for (const Row& r : rows)
        EXPECT_EQ(int(r.type.frameHooks), int(r.hooks)) << r.type.name;

    std::vector<std::string> calls;
    gCalls = &calls;
    test::TestWorld w([](eng::TypeRegistry& t) {
        t.add<Probe>();
        t.add<FromBase>();
        t.add<PrivatePhysics>();
        t.add<Quiet>();
    });
    w.load(R"({"version":1,"objects":[
        {"name":"Q","components":[{"type":"Quiet"},{"type":"FromBase"}]},
        {"name":"A","components":[{"type":"Probe","id":"a"},{"type":"PrivatePhysics"}]},
        {"name":"B","active":false,"components":[{"type":"Probe","id":"b"}]}]})");
    started(w);
    // A switches B on in the middle of the update pass: B, later in order, is called in that pass.
    probe(w, "/A").onUpdate = [](eng::Scene& s) { s.findPath("/B")->setActive(true); };
    // With the 0.005 s left from started() this makes 0.025 s, one physics step. Objects are
    // called in scene order within each pass, so Q's late entry comes before those of A and B.
    w.step(1, 0.02f);
    gCalls = nullptr;
    const std::vector<std::string> expected = {"a:physics", "private:physics", "a:update", "b:enable",
                                               "b:update",  "late-only:late",  "a:late",   "b:late"};
    EXPECT_EQ(calls, expected);
}

} // namespace
