#pragma once
// Plays an animator controller on its object: parameters set by code, states whose clips animate the
// object's children and components and call its components' methods, transitions between them.
// Advanced once per frame in FramePhase::Animate by the AnimationSystem, in game time (nothing moves at time
// scale 0). When its object is deactivated the animator forgets its state and its parameters return
// to their defaults; on activation it starts again in the default state (values set while it was
// inactive are kept). Parameters unknown to the controller are a warning, once per name.
#include "engine/anim/AnimatorController.h"
#include "engine/anim/ClipBinding.h"
#include "engine/core/Describe.h"

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

class WarnOnce;

class Animator : public Component {
    EMBER_COMPONENT(Animator)
public:
    Asset<AnimatorController> controller;

    // A trigger stays set until a transition that tests it is taken, or until it is reset.
    void setTrigger(std::string_view name);
    void resetTrigger(std::string_view name);
    void setBool(std::string_view name, bool value);
    void setFloat(std::string_view name, float value);
    void setInteger(std::string_view name, int value);
    bool getBool(std::string_view name);
    float getFloat(std::string_view name);
    int getInteger(std::string_view name);
    bool isTriggerSet(std::string_view name);
    // True when the controller has a parameter of that name and type (no warning).
    bool hasParameter(std::string_view name, AnimParamType type) const;

    // The current state's name ("" before the first frame), and its time: 1 = one pass of its clip.
    const std::string& stateName() const;
    bool isInState(std::string_view name) const { return stateName() == name; }
    float normalizedTime() const;

    // One-argument forms for input scripts, UI bindings and animation events.
    void SetTrigger(const std::string& name) { setTrigger(name); }
    void ResetTrigger(const std::string& name) { resetTrigger(name); }

    // FramePhase::Animate: advances the current state by `dt` seconds of game time and takes at most one
    // transition. Called by the AnimationSystem.
    void advance(float dt);

    void onEnable() override;
    void onDisable() override;

    static void describe(TypeBuilder<Animator>& t);

private:
    struct Value {
        bool b = false;
        float f = 0;
        int i = 0;
    };
    bool bindController();
    void step(float dt);
    // Warns once for each state behaviour that names no registered component type.
    void checkBehaviours();
    int param(std::string_view name, AnimParamType type);
    void restoreDefaults();
    bool enterState(int index);
    bool conditionsHold(const AnimTransition& t) const;
    const AnimTransition* pickTransition(double prevN, double curN) const;
    bool fireEvents(const AnimState& s, double from, double to);
    // Calls one event's method; false when the call destroyed this animator's object.
    bool callEvent(const AnimationClip& clip, const ClipEvent& e);
    bool stillRunning(const Ref<Component>& self, uint32_t epoch) const;
    WarnOnce* warnings() const;

    const AnimatorController* bound_ = nullptr;
    std::vector<Value> params_;
    std::vector<ClipBinding> clips_; // one per state
    int state_ = -1;
    double time_ = 0; // clip seconds since the current state began (not wrapped)
    bool needsRestart_ = true;
    bool busy_ = false;  // inside advance(): events and writes may call back into this animator
    uint32_t epoch_ = 0; // changes when the animator restarts, so a loop over events can tell
};

} // namespace eng
