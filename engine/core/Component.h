#pragma once
// Base of every component. The scene calls the hooks in the order of the frame's phases (FramePhase):
// onCreate (once, when its object is first active), onEnable/onDisable, onStart (before its first
// physics step and its first frame), physicsUpdate (every physics step), update, lateUpdate,
// onDestroy; contact hooks after each physics step, only while switched on and started; onAppPause
// when the application goes to the background and back, and before it closes.
#include "engine/core/Contact.h"
#include "engine/core/Ref.h"
#include "engine/core/Routine.h"

#include <cstdint>
#include <string_view>

namespace eng {

class Object;
class Scene;
class Time;
class Random;
class Input;
class ProgressStore;
struct TypeInfo;

class Component : public Trackable {
public:
    Component() = default;
    ~Component() override = default;

    virtual const TypeInfo& typeInfo() const = 0;

    Object& object() const { return *object_; }
    Scene& scene() const;
    bool enabled() const { return enabled_; }
    void setEnabled(bool on);
    bool isActiveAndEnabled() const;
    bool hasStarted() const { return started_; }
    // False: the scene leaves this component out of its per-frame calls (physicsUpdate, update,
    // lateUpdate) while it stays switched on, for components whose frame work another one runs on
    // their behalf (one index driving many rooms). True by default.
    void setFrameCalls(bool on);
    bool frameCalls() const { return frameCalls_; }
    // Registration order, the order of every per-frame call: earlier components are called first.
    uint64_t callOrder() const { return order_; }

    virtual void onCreate() {}
    virtual void onEnable() {}
    virtual void onDisable() {}
    virtual void onStart() {}
    virtual void physicsUpdate() {}
    virtual void update() {}
    virtual void lateUpdate() {}
    virtual void onDestroy() {}
    virtual void onAppPause(bool /*paused*/) {}
    virtual void onTriggerEnter(const Contact&) {}
    virtual void onTriggerStay(const Contact&) {}
    virtual void onTriggerExit(const Contact&) {}
    virtual void onContactBegin(const Contact&) {}
    virtual void onContactEnd(const Contact&) {}

    // Starts an independent run of a routine; it ends with this component's object or stopAllRoutines().
    void startRoutine(Routine routine);
    void stopAllRoutines();

    // Engine services.
    Time& time() const;
    Random& random() const;
    Input& input() const;
    ProgressStore& prefs() const;

private:
    friend class Object;
    friend class Scene;
    Object* object_ = nullptr;
    bool enabled_ = true;
    bool created_ = false;
    bool enableDelivered_ = false; // onEnable ran and onDisable has not
    bool started_ = false;
    bool destroyed_ = false;
    bool listedLive_ = false; // in the scene's list of live components
    bool frameCalls_ = true;  // see setFrameCalls
    uint64_t order_ = 0;      // registration order: the order of every per-frame call
    size_t sceneSlot_ = 0;    // its place in the scene's list of components (kept at compaction)
};

} // namespace eng
