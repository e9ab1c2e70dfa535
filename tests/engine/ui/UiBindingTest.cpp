// Control events bound to reflected methods in scene data: with and without a component name and an
// argument, copies of bound controls, and broken bindings reported as one line at load.
#include "UiTestSupport.h"

#include "engine/ui/Button.h"
#include "engine/ui/Toggle.h"

#include <gtest/gtest.h>

namespace {

// Keeps what the bindings did, so a test can check the number of calls as well as the values. One
// method takes an int and the other takes nothing, which covers bindings with and without an
// argument.
class Recorder : public eng::Component {
    EMBER_COMPONENT(Recorder)
public:
    std::vector<int> saved;
    int pings = 0;
    void savePosition(int slot) { saved.push_back(slot); }
    void Ping() { ++pings; }
    static void describe(eng::TypeBuilder<Recorder>& t)
    {
        // Scene data finds methods by these strings, so they must match the "method" values in the
        // JSON below.
        t.method("savePosition", &Recorder::savePosition).method("Ping", &Recorder::Ping);
    }
};

// Shares the method name Ping with Recorder on the same object, so a binding without a component
// name has two receivers. It has no savePosition, which one of the broken bindings relies on.
class Second : public eng::Component {
    EMBER_COMPONENT(Second)
public:
    int pings = 0;
    void Ping() { ++pings; }
    static void describe(eng::TypeBuilder<Second>& t) { t.method("Ping", &Second::Ping); }
};

void reg(eng::TypeRegistry& t)
{
    t.add<Recorder>();
    t.add<Second>();
}

// The bindings text is pasted in unchanged as the value of onClick, so the caller passes the whole
// JSON array, brackets included.
std::string sceneWithClick(const std::string& bindings)
{
    return R"({ "version": 1, "objects": [
      { "name": "Manager", "components": [ { "type": "Recorder" }, { "type": "Second" } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "B", "components": [ { "type": "UiRect" }, { "type": "Image" },
          { "type": "Button", "onClick": )" +
           bindings + R"( } ] } ] } ] })";
}

// Press and release use the same pointer id at the same point. The default is the middle of a 1280
// × 720 screen, where a UiRect with default anchors is centred.
void click(test::TestWorld& w, eng::Vec2 at = {640, 360})
{
    uitest::down(w, 0, at);
    uitest::up(w, 0, at);
}

// The first binding names its component and the second does not, so Ping must run once on Recorder
// and once on Second.
TEST(UiBinding, CallsTheNamedComponentOrEveryComponentWithTheMethod)
{
    test::TestWorld w(reg);
    ASSERT_TRUE(w.load(sceneWithClick(R"([
        { "target": "/Manager", "component": "Recorder", "method": "savePosition", "arg": 1 },
        { "target": "/Manager", "method": "Ping" } ])")));
    w.step(1);
    click(w);
    auto* rec = w.find("/Manager")->getComponent<Recorder>();
    // Comparing the whole vector also catches a repeated call, which would give {1, 1}.
    EXPECT_EQ(rec->saved, std::vector<int>{1});
    EXPECT_EQ(rec->pings, 1);
    EXPECT_EQ(w.find("/Manager")->getComponent<Second>()->pings, 1);
}

// The toggle's own event value is a bool. The method must receive the 7 from the scene data
// instead, exactly once.
TEST(UiBinding, AFixedArgumentWinsOverTheEventValue)
{
    test::TestWorld w(reg);
    ASSERT_TRUE(w.load(R"({ "version": 1, "objects": [
      { "name": "Manager", "components": [ { "type": "Recorder" } ] },
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "T", "components": [ { "type": "UiRect" }, { "type": "Image" },
          { "type": "Toggle", "onValueChanged": [ { "target": "/Manager", "method": "savePosition", "arg": 7 } ] } ] } ] } ] })"));
    w.step(1);
    click(w);
    EXPECT_EQ(w.find("/Manager")->getComponent<Recorder>()->saved, std::vector<int>{7});
}

// The binding holds an absolute path to the original Target, yet the copied button must call the
// Target inside its own copy.
TEST(UiBinding, CopiesOfAControlCallIntoTheirOwnCopy)
{
    test::TestWorld w(reg);
    ASSERT_TRUE(w.load(R"({ "version": 1, "objects": [
      { "name": "Canvas", "components": [ { "type": "Canvas" } ], "children": [
        { "name": "Panel", "children": [
          { "name": "Target", "components": [ { "type": "Recorder" } ] },
          { "name": "B", "components": [ { "type": "UiRect" }, { "type": "Image" },
            { "type": "Button", "onClick": [ { "target": "/Canvas/Panel/Target", "method": "Ping" } ] } ] } ] } ] } ] })"));
    w.step(1);
    eng::Object* panel = w.find("/Canvas/Panel");
    eng::Object* copy = w.scene().instantiate(*panel, eng::Vec3(0), eng::Quat(1, 0, 0, 0), panel->parent());
    // Original and copy lie at the same place, so the original is switched off to let the click
    // reach the copy. The step after it lays the copy out before the click.
    panel->setActive(false);
    w.step(1);
    click(w);
    EXPECT_EQ(copy->find("Target")->getComponent<Recorder>()->pings, 1);
    EXPECT_EQ(panel->find("Target")->getComponent<Recorder>()->pings, 0);
}

TEST(UiBinding, BrokenBindingsFailTheLoadWithOneLine)
{
    // The message is only the part that tells the cases apart. The prefix common to all of them is
    // checked in the loop.
    struct Case {
        const char* bindings;
        const char* message;
    };
    const Case cases[] = {
        {R"([ { "target": "/Manager", "method": "Jump" } ])",
         "/Manager has no component with a method \"Jump\""},
        {R"([ { "target": "/Manager", "component": "Nope", "method": "Ping" } ])",
         "/Manager has no component Nope"},
        {R"([ { "target": "/Manager", "component": "Second", "method": "savePosition", "arg": 1 } ])",
         "Second has no method \"savePosition\""},
        {R"([ { "target": "/Manager", "method": "savePosition", "arg": "first" } ])",
         "Recorder.savePosition takes an int, not \"first\""},
        {R"([ { "target": "/Manager", "method": "savePosition" } ])",
         "Recorder.savePosition takes an int: give it an \"arg\""},
        {R"([ { "target": "/Nobody", "method": "Ping" } ])", "no object at \"/Nobody\""},
        {R"([ { "method": "Ping" } ])", "expected { \"target\": PATH, \"method\": NAME }"},
        {R"([ { "target": "/Manager", "method": "Ping", "args": 1 } ])", "unknown key \"args\""},
    };
    for (const Case& c : cases) {
        test::TestWorld w(reg);
        std::string error;
        // Calls the loader directly to get at the error text. The name "ui.json" is what the
        // message must start with.
        bool ok = eng::loadSceneObjects(w.scene(), nlohmann::json::parse(sceneWithClick(c.bindings)),
                                        "ui.json", error);
        EXPECT_FALSE(ok) << c.bindings;
        EXPECT_NE(error.find(c.message), std::string::npos) << error;
        // Searching backwards from position 0 can match only at the very start, so this is a
        // "starts with" check.
        EXPECT_EQ(error.rfind("ui.json: /Canvas/B: Button.onClick", 0), 0u) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
        // Manager is valid and comes before the broken button in the file, but it must not remain
        // either.
        EXPECT_EQ(w.scene().rootCount(), 0) << "nothing of a broken file stays";
    }
}

} // namespace
