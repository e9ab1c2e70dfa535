#pragma once
// Shared pieces of the animation tests: a component that records the calls it gets and carries one
// field of each kind a clip animates, and helpers that put controllers into a test world.
#include "engine/anim/Animator.h"
#include "engine/anim/AnimatorController.h"
#include "engine/core/Describe.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace animtest {

// Receives animation events and carries one field of each kind a clip animates.
class Probe : public eng::Component {
    EMBER_COMPONENT(Probe)
public:
    bool flag = false;
    std::string label;
    std::string longLabel;
    eng::Color tint{1, 1, 1, 1};
    float amount = 0;
    int level = 0;

    int hits = 0;
    std::vector<std::string> calls; // "Count 7", "Name abc", ...

    void Hit() { ++hits; }
    void Count(int n) { calls.push_back("Count " + std::to_string(n)); }
    void Scale(float f) { calls.push_back("Scale " + std::to_string(f)); }
    void Toggle(bool b) { calls.push_back(std::string("Toggle ") + (b ? "true" : "false")); }
    void Name(const std::string& s) { calls.push_back("Name " + s); }
    void Deactivate() { object().setActive(false); }

    static void describe(eng::TypeBuilder<Probe>& t)
    {
        t.field("flag", &Probe::flag);
        t.field("label", &Probe::label);
        t.field("longLabel", &Probe::longLabel);
        t.field("tint", &Probe::tint);
        t.field("amount", &Probe::amount);
        t.field("level", &Probe::level);
        t.method("Hit", &Probe::Hit);
        t.method("Count", &Probe::Count);
        t.method("Scale", &Probe::Scale);
        t.method("Toggle", &Probe::Toggle);
        t.method("Name", &Probe::Name);
        t.method("Deactivate", &Probe::Deactivate);
    }
};

// A second type that shares one method name with Probe: events reach both.
class Echo : public eng::Component {
    EMBER_COMPONENT(Echo)
public:
    std::vector<std::string> calls;
    void Name(const std::string& s) { calls.push_back("Name " + s); }
    static void describe(eng::TypeBuilder<Echo>& t) { t.method("Name", &Echo::Name); }
};

inline void registerTestTypes(eng::TypeRegistry& t)
{
    t.add<Probe>();
    t.add<Echo>();
}

// Parses `json` as the controller file `path` and puts it into the world's assets.
inline void putController(test::TestWorld& w, const std::string& path, const std::string& json)
{
    std::string error;
    auto c = std::make_shared<eng::AnimatorController>();
    ASSERT_TRUE(
        eng::parseAnimatorController(nlohmann::json::parse(json), path, w.engine().assets(), *c, error))
        << error;
    w.engine().assets().put<eng::AnimatorController>(path, c);
}

// A controller with one looping or one-shot state playing `clipJson`.
inline std::string oneClipController(const std::string& clipJson)
{
    return R"({ "version": 1, "states": [ { "name": "Play", "clip": )" + clipJson + " } ] }";
}

inline eng::Animator* animatorAt(test::TestWorld& w, const char* path)
{
    eng::Object* o = w.find(path);
    return o ? o->getComponent<eng::Animator>() : nullptr;
}

} // namespace animtest
