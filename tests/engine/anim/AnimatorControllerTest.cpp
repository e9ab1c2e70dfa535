// The state machine: triggers, conditions, exit times, any-state transitions, game time, restarts.
#include "AnimTestSupport.h"

#include "engine/core/Log.h"

#include <functional>

namespace {

using animtest::animatorAt;
using animtest::putController;

// Idle (1 s) <-> Act (0.5 s, back at its end), Idle <-> Run (a 1 s loop, left only at a pass's end),
// Idle <-> Raised (a bool), any state -> Hit (an int, no re-entry), any state -> Boom (re-entry allowed).
const char* kController = R"({
  "version": 1,
  "parameters": [
    { "name": "Go", "type": "trigger" }, { "name": "Boom", "type": "trigger" },
    { "name": "Raised", "type": "bool" }, { "name": "Speed", "type": "float" },
    { "name": "Level", "type": "int", "default": 1 } ],
  "defaultState": "Idle",
  "states": [
    { "name": "Run", "clip": { "length": 1, "loop": true } },
    { "name": "Idle", "clip": { "length": 1 } },
    { "name": "Act", "clip": { "length": 0.5 } },
    { "name": "Raised" }, { "name": "Hit" }, { "name": "Boom", "clip": { "length": 1 } } ],
  "transitions": [
    { "from": "AnyState", "to": "Hit", "conditions": [ { "param": "Level", "equals": 3 } ] },
    { "from": "AnyState", "to": "Boom", "conditions": [ { "param": "Boom" } ], "canReenter": true },
    { "from": "Idle", "to": "Act", "conditions": [ { "param": "Go" } ] },
    { "from": "Act", "to": "Idle", "exitTime": 1 },
    { "from": "Idle", "to": "Run", "conditions": [ { "param": "Speed", "greater": 0.5 } ] },
    { "from": "Run", "to": "Idle", "exitTime": 1, "conditions": [ { "param": "Speed", "less": 0.5 } ] },
    { "from": "Idle", "to": "Raised", "conditions": [ { "param": "Raised", "equals": true } ] },
    { "from": "Raised", "to": "Idle", "conditions": [ { "param": "Raised", "equals": false } ] },
    { "from": "Hit", "to": "Idle", "conditions": [ { "param": "Level", "notEquals": 3 } ] },
    { "from": "Boom", "to": "Idle", "exitTime": 1 } ]
})";

// The controller path here is the same string each test passes to putController before it loads
// the scene. The two have to match for Hero's Animator to get kController.
const char* kScene = R"({ "version": 1, "objects": [
  { "name": "Hero", "components": [ { "type": "Animator", "controller": "test/machine.json" } ] } ] })";

// With 0.1 s frames the clip lengths become whole frame counts: Act's 0.5 s takes 5 frames and one
// pass of Run takes 10. A change here shifts the frame counts and the expected normalised times in
// the tests below.
constexpr float kDt = 0.1f;

// One move in a scripted run: act is called first, then the frames are stepped, then the state
// name is compared. Checks inside act therefore see what the previous step left behind, and a step
// with 0 frames checks values without letting time pass.
struct Step {
    std::function<void(eng::Animator&)> act; // before the frames; may also check values
    int frames;                              // of kDt each
    const char* state;                       // expected afterwards
};
// The steps of a case run in order on one animator, so each step starts from the state, clip time
// and parameters that the one before it left.
struct Case {
    const char* name;
    std::vector<Step> steps;
};

// For steps that only let time pass.
auto none = [](eng::Animator&) {};

// Runs each table entry against kController in a world of its own. The frame that enters a state
// leaves it at time 0 and later frames add 0.1 s each. So Act, entered on one frame, is at 0.4 s
// after four more and leaves on the fifth, when it reaches 0.5 s.
TEST(AnimatorController, TableOfCases)
{
    // Frame counts sit right at the edges: a step ends on the last frame before a transition is
    // due, and the next single frame has to take it. That catches a transition that comes one
    // frame early as well as one that comes late.
    const std::vector<Case> cases = {
        {"trigger is consumed by the one transition it starts",
         {{[](eng::Animator& a) { a.setTrigger("Go"); }, 1, "Act"},
          {[](eng::Animator& a) { EXPECT_FALSE(a.isTriggerSet("Go")); }, 4, "Act"},
          {none, 1, "Idle"}, // 0.5 s: Act's exit time
          {none, 10, "Idle"}}},
        {"trigger stays set while no transition takes it, then fires",
         {{[](eng::Animator& a) { a.setFloat("Speed", 1); }, 1, "Run"},
          {[](eng::Animator& a) { a.setTrigger("Go"); }, 3, "Run"},
          {[](eng::Animator& a) {
               // Run has no transition on Go, so the trigger has to survive the three frames spent
               // there.
               EXPECT_TRUE(a.isTriggerSet("Go"));
               // Makes Run -> Idle true by its condition, but the exit time still holds it. Run is
               // at 0.3 s here, reaches 0.9 s after six frames and leaves on the next. Go then
               // fires from Idle one frame later, so Idle and Act show up on separate frames.
               a.setFloat("Speed", 0);
           },
           6, "Run"}, // the loop finishes its pass first (1 s after entering)
          {none, 1, "Idle"},
          {none, 1, "Act"},
          {[](eng::Animator& a) { EXPECT_FALSE(a.isTriggerSet("Go")); }, 0, "Act"}}},
        {"reset trigger is not taken",
         {{[](eng::Animator& a) {
               // Set and reset happen before a frame runs, so the state machine never gets to see
               // the trigger.
               a.setTrigger("Go");
               a.resetTrigger("Go");
           },
           3, "Idle"}}},
        {"any-state transition leaves every state, without re-entering",
         {{[](eng::Animator& a) { a.setFloat("Speed", 1); }, 2, "Run"},
          {[](eng::Animator& a) { a.setInteger("Level", 3); }, 1, "Hit"},
          {none, 5, "Hit"},
          {[](eng::Animator& a) {
               // Hit has no clip, yet its normalised time runs: five frames of 0.1 s give 0.5, as
               // if it were one second long. Level is still 3 during those frames, so re-entering
               // would have put the time back to 0.
               EXPECT_NEAR(a.normalizedTime(), 0.5f, 1e-4f); // kept running: not re-entered every frame
               // Speed is still 1 from the first step and would satisfy Idle -> Run once Idle is
               // reached.
               a.setFloat("Speed", 0);
               // Any value other than 3 meets the notEquals condition of Hit -> Idle, and also
               // stops the any-state transition from pulling Idle straight back into Hit.
               a.setInteger("Level", 0);
           },
           1, "Idle"}}},
        {"any-state transition may re-enter when allowed",
         {{[](eng::Animator& a) { a.setTrigger("Boom"); }, 4, "Boom"},
          {[](eng::Animator& a) {
               // Four frames give 0.3 and not 0.4, because the first one only enters the state.
               EXPECT_NEAR(a.normalizedTime(), 0.3f, 1e-4f);
               // Entering Boom used up the first trigger, so a second one is needed to enter it
               // again. The next step reads a time of 0, which tells a real restart from simply
               // staying in Boom, as the state name is the same either way. Ten more frames then
               // reach the exit time at 1 s.
               a.setTrigger("Boom");
           },
           1, "Boom"},
          {[](eng::Animator& a) { EXPECT_NEAR(a.normalizedTime(), 0.0f, 1e-4f); }, 10, "Idle"}}},
        {"exit time holds a one-shot state to its end",
         {{[](eng::Animator& a) { a.setTrigger("Go"); }, 5, "Act"}, {none, 1, "Idle"}}},
        {"exit time of a loop waits for the end of the pass",
         {{[](eng::Animator& a) { a.setFloat("Speed", 1); }, 1, "Run"},
          {none, 13, "Run"}, // 1.3 s into the loop
          {[](eng::Animator& a) { a.setFloat("Speed", 0.2f); }, 6, "Run"},
          {none, 1, "Idle"}}}, // at 2.0
        {"bool condition both ways",
         {{[](eng::Animator& a) { a.setBool("Raised", true); }, 1, "Raised"},
          {none, 3, "Raised"},
          {[](eng::Animator& a) {
               // Unlike a trigger, a bool is not consumed by the transition it allows, so it still
               // reads true after four frames.
               EXPECT_TRUE(a.getBool("Raised"));
               a.setBool("Raised", false);
           },
           1, "Idle"}}},
        {"float condition is strict",
         {{[](eng::Animator& a) { a.setFloat("Speed", 0.5f); }, 3, "Idle"},
          {[](eng::Animator& a) { a.setFloat("Speed", 0.51f); }, 1, "Run"}}},
        {"defaults before anything is set",
         {{[](eng::Animator& a) {
               // Level takes its 1 from the "default" field in kController. Raised and Speed give
               // no default there and read as false and 0.
               EXPECT_EQ(a.getInteger("Level"), 1);
               EXPECT_FALSE(a.getBool("Raised"));
               EXPECT_EQ(a.getFloat("Speed"), 0.0f);
           },
           1, "Idle"}}},
    };
    // A world per case keeps parameters and leftover triggers of one case out of the next.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld w;
        // Has to come before the load, because the scene refers to the controller by this path.
        putController(w, "test/machine.json", kController);
        ASSERT_TRUE(w.load(kScene));
        eng::Animator* a = animatorAt(w, "/Hero");
        // A failed ASSERT leaves the whole test function, so the remaining cases are not run
        // either.
        ASSERT_NE(a, nullptr);
        // Brings each case to the same starting point, so the frame counts in the table begin with
        // Idle already entered.
        w.step(1, kDt); // enters the default state
        ASSERT_EQ(a->stateName(), "Idle");
        for (size_t i = 0; i < c.steps.size(); ++i) {
            // Adds the step index to the case name in a failure message, since many steps expect
            // the same state.
            SCOPED_TRACE("step " + std::to_string(i));
            c.steps[i].act(*a);
            w.step(c.steps[i].frames, kDt);
            EXPECT_EQ(a->stateName(), c.steps[i].state);
        }
    }
}

// Frames go on being stepped at time scale 0, but the animator must neither advance its clip nor
// evaluate transitions. A trigger set meanwhile has to wait, not get lost.
TEST(AnimatorController, StandsStillAtTimeScaleZero)
{
    test::TestWorld w;
    putController(w, "test/machine.json", kController);
    ASSERT_TRUE(w.load(kScene));
    eng::Animator* a = animatorAt(w, "/Hero");
    w.step(3, kDt);
    // Taken after some frames have run, so the comparison below is made against an animator that
    // was already in motion.
    const float before = a->normalizedTime();
    w.scene().time().setTimeScale(0);
    a->setTrigger("Go");
    w.step(5, kDt);
    EXPECT_EQ(a->stateName(), "Idle");
    // Compared exactly and without a tolerance: a stopped clock must add nothing at all.
    EXPECT_EQ(a->normalizedTime(), before);
    EXPECT_TRUE(a->isTriggerSet("Go"));
    w.scene().time().setTimeScale(1);
    w.step(1, kDt);
    // One running frame is enough to take the trigger that was set while time stood still.
    EXPECT_EQ(a->stateName(), "Act");
}

// Deactivating drops the state and the parameter values at once, with no frame in between. What is
// set after that, while the object is inactive, belongs to the next run.
TEST(AnimatorController, ReactivationRestartsTheDefaultStateWithDefaults)
{
    test::TestWorld w;
    putController(w, "test/machine.json", kController);
    ASSERT_TRUE(w.load(kScene));
    eng::Animator* a = animatorAt(w, "/Hero");
    // Set before the first frame. Speed then has a value that differs from its default, and Run a
    // name that differs from the default state, so both resets can be seen.
    a->setFloat("Speed", 1);
    w.step(5, kDt);
    ASSERT_EQ(a->stateName(), "Run");
    w.find("/Hero")->setActive(false);
    EXPECT_EQ(a->stateName(), "");
    EXPECT_EQ(a->getFloat("Speed"), 0.0f);
    a->setTrigger("Go"); // set while inactive: kept for the restart
    w.step(3, kDt);
    w.find("/Hero")->setActive(true);
    w.step(1, kDt);
    // Act can be reached only from Idle, so this one check shows that the restart began in the
    // default state and that the trigger set while inactive was still there to be taken.
    EXPECT_EQ(a->stateName(), "Act");
}

// Warnings are counted per parameter name, not per call or per method, so a script that repeats a
// mistake every frame does not flood the log. The wrong calls must also leave the state and the
// values alone.
TEST(AnimatorController, UnknownParameterWarnsOncePerName)
{
    test::TestWorld w;
    putController(w, "test/machine.json", kController);
    ASSERT_TRUE(w.load(kScene));
    eng::Animator* a = animatorAt(w, "/Hero");
    eng::LogCapture log;
    // Each round uses "Jmp" through three different calls, fifteen in all, and still only one line
    // about it may appear.
    for (int i = 0; i < 5; ++i) {
        a->setTrigger("Jmp");
        a->setBool("Jmp", true);
        EXPECT_FALSE(a->getBool("Jmp"));
        a->setBool("Speed", true); // the wrong kind
        w.step(1, kDt);
    }
    EXPECT_EQ(log.count("no parameter \"Jmp\" in test/machine.json"), 1);
    EXPECT_EQ(log.count("\"Speed\" is a float, not a bool"), 1);
    EXPECT_EQ(a->stateName(), "Idle");
    // A bool written to a float parameter must be dropped, not converted to 1.
    EXPECT_EQ(a->getFloat("Speed"), 0.0f);
}

TEST(AnimatorController, AStateBehaviourMustNameAComponentType)
{
    test::TestWorld w;
    putController(w, "test/hooks.json", R"({ "version": 1, "states": [
        { "name": "Idle", "behaviours": [ "Animator", "NoSuchHook" ] }, { "name": "Act", "behaviours": [ "NoSuchHook" ] } ] })");
    const char* scene = R"({ "version": 1, "objects": [
        { "name": "Hero", "components": [ { "type": "Animator", "controller": "test/hooks.json" } ] } ] })";
    eng::LogCapture log;
    ASSERT_TRUE(w.load(scene));
    w.step(3, kDt);
    EXPECT_EQ(log.count("names the behaviour \"NoSuchHook\", which is no component type"), 1);
    EXPECT_EQ(log.count("\"Animator\", which is no"), 0);
}

// Drives the animator through its type information instead of the C++ methods: calls go by the
// capitalised script name, and fields come back as values that can be compared with strings or
// read as floats.
TEST(AnimatorController, ScriptNamesAndWatchValuesAreReflected)
{
    test::TestWorld w;
    putController(w, "test/machine.json", kController);
    ASSERT_TRUE(w.load(kScene));
    eng::Animator* a = animatorAt(w, "/Hero");
    w.step(1, kDt);
    const eng::TypeInfo& info = a->typeInfo();
    ASSERT_NE(info.method("SetTrigger"), nullptr);
    info.method("SetTrigger")->invoke(a, eng::MethodArg(std::string("Go")));
    // The first frame enters Act at 0 and the other two add 0.2 s. Of Act's 0.5 s that is the 0.4
    // expected below.
    w.step(3, kDt);
    EXPECT_EQ(info.field("state")->get(a), "Act");
    EXPECT_NEAR(info.field("normalizedTime")->get(a).get<float>(), 0.4f, 1e-4f);
    EXPECT_EQ(info.field("controller")->get(a), "test/machine.json");
}

// Broken controller files: one line naming the file, the place and the field.
TEST(AnimatorController, BrokenFilesGiveOneLine)
{
    struct Bad {
        const char* json;
        const char* expected;
    };
    const std::string states = R"("states": [ { "name": "Idle" }, { "name": "Act" } ])";
    const std::string params =
        R"("parameters": [ { "name": "Go", "type": "trigger" }, { "name": "Speed", "type": "float" } ])";
    auto doc = [&](const std::string& rest) {
        return "{ \"version\": 1, " + params + ", " + states + rest + " }";
    };
    const std::vector<std::pair<std::string, std::string>> cases = {
        {R"({ "states": [ { "name": "Idle" } ] })", "bad.json: version: missing"},
        {R"({ "version": 2, "states": [ { "name": "Idle" } ] })",
         "bad.json: version: this build reads version 1, got 2"},
        {R"({ "version": 1, "states": [] })", "bad.json: states: expected an array of at least one state"},
        {R"({ "version": 1, "states": [ { "name": "Idle" }, { "name": "Idle" } ] })",
         "bad.json: state \"Idle\": name: a second state named \"Idle\""},
        {R"({ "version": 1, "states": [ { "name": "Idle", "speed": -1 } ] })",
         "bad.json: state \"Idle\": speed: expected 0 or more, got -1"},
        {R"({ "version": 1, "states": [ { "name": "Idle", "clip": "anims/none_such.json" } ] })",
         "bad.json: state \"Idle\": clip: "},
        {R"({ "version": 1, "states": [ { "name": "Idle" } ], "defaultState": "Walk" })",
         "bad.json: defaultState: no state named \"Walk\""},
        {R"({ "version": 1, "parameters": [ { "name": "X", "type": "double" } ], "states": [ { "name": "Idle" } ] })",
         "bad.json: parameter 0 (\"X\"): type: expected \"bool\", \"float\", \"int\" or \"trigger\", got "
         "\"double\""},
        {doc(R"(, "transitions": [ { "from": "Idle", "to": "Nowhere" } ])"),
         "bad.json: transition 0 (Idle -> Nowhere): to: no state named \"Nowhere\""},
        {doc(R"(, "transitions": [ { "from": "Idle", "to": "Act", "conditions": [ { "param": "Jmp" } ] } ])"),
         "bad.json: transition 0 (Idle -> Act): conditions[0]: param: no parameter named \"Jmp\""},
        {doc(R"(, "transitions": [ { "from": "Idle", "to": "Act", "conditions": [ { "param": "Speed", "equals": 1 } ] } ])"),
         "bad.json: transition 0 (Idle -> Act): conditions[0]: \"Speed\" is a float: expected \"greater\" or "
         "\"less\""},
        {doc(R"(, "transitions": [ { "from": "Idle", "to": "Act", "exittime": 1 } ])"),
         "bad.json: transition 0 (Idle -> Act): unknown field \"exittime\""},
        {doc(R"(, "transitions": [ { "from": "Idle", "to": "Act", "exitTime": -0.5 } ])"),
         "bad.json: transition 0 (Idle -> Act): exitTime: expected a normalised time of 0 or more, got -0.5"},
        {doc(R"(, "transitions": [ { "from": "Idle", "to": "Act", "canReenter": true } ])"),
         "bad.json: transition 0 (Idle -> Act): canReenter: only for transitions from \"AnyState\""},
        {R"({ "version": 1, "states": [ { "name": "Idle", "clip": { "length": 1, "tracks": [
             { "path": "Body", "property": "position", "keys": [[0.5, [0, 0]], [0.1, [1, 1]]] } ] } } ] })",
         "bad.json: state \"Idle\": clip: track 0 (Body.position): keys[1]: time 0.1 comes before the "
         "previous key's"},
        {R"({ "version": 1, "states": [ { "name": "Idle", "clip": { "length": 1, "tracks": [
             { "path": "Spark", "property": "active", "keys": [[0, 1]] } ] } } ] })",
         "bad.json: state \"Idle\": clip: track 0 (Spark.active): keys[0]: expected true or false, got 1"},
        {R"({ "version": 1, "states": [ { "name": "Idle", "clip": { "length": 1, "events": [
             { "time": 2, "method": "Hit" } ] } } ] })",
         "bad.json: state \"Idle\": clip: event 0 (Hit): time: 2 lies outside the clip (0 to 1 s)"},
        {R"({ "version": 1, "states": [ { "name": "Idle", "clip": { "length": 0 } } ] })",
         "bad.json: state \"Idle\": clip: length: expected more than 0 seconds, got 0"},
        {R"({ "version": 1, "states": [ { "name": "Idle", "behaviours": "IdleHook" } ] })",
         "bad.json: state \"Idle\": behaviours: expected an array of component type names, got "},
        {R"({ "version": 1, "states": [ { "name": "Idle", "behaviours": [ 3 ] } ] })",
         "bad.json: state \"Idle\": behaviours: expected a component type name, got 3"},
    };
    eng::AssetDatabase db(EMBERLEAP_ASSET_DIR);
    db.registerLoader<eng::AnimationClip>(eng::loadAnimationClip);
    for (const auto& [json, expected] : cases) {
        SCOPED_TRACE(json);
        eng::AnimatorController c;
        std::string error;
        EXPECT_FALSE(eng::parseAnimatorController(nlohmann::json::parse(json), "bad.json", db, c, error));
        EXPECT_EQ(error.rfind(expected, 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

// A scene naming a broken controller fails to load with the controller's line, and loads nothing.
TEST(AnimatorController, SceneWithBrokenControllerFailsCleanly)
{
    test::TestWorld w;
    const std::string file = EMBERLEAP_FIXTURES_DIR "/anim_broken_controller.json";
    const std::string scene = R"({ "version": 1, "objects": [
      { "name": "Hero", "components": [ { "type": "Animator", "controller": ")" +
                              file + R"(" } ] } ] })";
    std::string error;
    // Called directly instead of through the test world's load, to get hold of the error text.
    EXPECT_FALSE(eng::loadSceneObjects(w.scene(), nlohmann::json::parse(scene), "hero.json", error));
    // Searched for anywhere in the message, so the scene loader may put its own context in front
    // of the controller's line.
    EXPECT_NE(error.find(file + ": transition 0 (Idle -> Jump): to: no state named \"Jump\""),
              std::string::npos)
        << error;
    EXPECT_EQ(w.find("/Hero"), nullptr);
}

// Goes through the file loaders, unlike the broken-file table, which hands over JSON already
// parsed.
TEST(AnimatorController, UnreadableFilesNameTheFile)
{
    eng::AssetDatabase db(EMBERLEAP_ASSET_DIR);
    db.registerLoader<eng::AnimatorController>(eng::loadAnimatorController);
    db.registerLoader<eng::AnimationClip>(eng::loadAnimationClip);
    std::string error;
    const std::string notJson = EMBERLEAP_FIXTURES_DIR "/anim_not_json.json";
    EXPECT_FALSE(db.load<eng::AnimatorController>(notJson, error));
    EXPECT_EQ(error.rfind(notJson + ": not valid JSON: ", 0), 0u) << error;
    // The parser's position inside the file has to come through to the message, not just the fact
    // that it failed.
    EXPECT_NE(error.find("line 2"), std::string::npos) << error;
    // Without this the check below would look at text that may still hold the first failure.
    error.clear();
    EXPECT_FALSE(db.load<eng::AnimationClip>("anims/none_such.json", error));
    EXPECT_NE(error.find("anims/none_such.json"), std::string::npos) << error;
}

} // namespace
