#pragma once
// Shared pieces of the physics tests: a component that records the contact events it hears, and
// small helpers over the headless test world.
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/CircleCollider.h"
#include "engine/physics/PhysicsWorld.h"
#include "support/TestWorld.h"

#include <functional>
#include <map>
#include <string>
#include <vector>

namespace physics_test {

// Lines "kind:OtherObject@frame", per recording object name; kept outside the components so that a
// destroyed object's lines stay readable.
using EventLogs = std::map<std::string, std::vector<std::string>>;
inline EventLogs gLogs;

class Recorder : public eng::Component {
    EMBER_COMPONENT(Recorder)
public:
    // Runs after a line is recorded: tests react to events through it.
    std::function<void(Recorder&, const std::string& kind, const eng::Contact&)> onEvent;
    eng::Contact last;

    void onTriggerEnter(const eng::Contact& c) override { record("enter", c); }
    void onTriggerStay(const eng::Contact& c) override { record("stay", c); }
    void onTriggerExit(const eng::Contact& c) override { record("exit", c); }
    void onContactBegin(const eng::Contact& c) override { record("begin", c); }
    void onContactEnd(const eng::Contact& c) override { record("end", c); }
    static void describe(eng::TypeBuilder<Recorder>&) {}

private:
    void record(const std::string& kind, const eng::Contact& c)
    {
        last = c;
        gLogs[object().name()].push_back(kind + ":" + c.otherObject->name() + "@" +
                                         std::to_string(time().frameCount()));
        if (onEvent)
            onEvent(*this, kind, c);
    }
};

inline void registerTestTypes(eng::TypeRegistry& t)
{
    t.add<Recorder>();
}

// A test world with the recorder (and `extraTypes`) registered and the logs cleared.
class World : public test::TestWorld {
public:
    explicit World(const std::function<void(eng::TypeRegistry&)>& extraTypes = {})
        : test::TestWorld([&](eng::TypeRegistry& t) {
              registerTestTypes(t);
              if (extraTypes)
                  extraTypes(t);
          })
    {
        gLogs.clear();
    }
    ~World() { gLogs.clear(); }

    eng::PhysicsWorld& physics() { return *scene().system<eng::PhysicsWorld>(); }
    template <class T> T* get(std::string_view path)
    {
        eng::Object* o = find(path);
        EXPECT_NE(o, nullptr) << path;
        return o ? o->getComponent<T>() : nullptr;
    }
    void moveTo(std::string_view path, float x, float y) { find(path)->setPosition2D(eng::Vec2(x, y)); }
    eng::Vec2 pos(std::string_view path) { return eng::Vec2(find(path)->position()); }
    eng::Body2D* body(std::string_view path) { return get<eng::Body2D>(path); }
};

} // namespace physics_test
