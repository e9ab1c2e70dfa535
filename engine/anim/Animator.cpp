#include "engine/anim/Animator.h"

#include "engine/anim/AnimationSystem.h"
#include "engine/anim/MethodCall.h"
#include "engine/core/Log.h"
#include "engine/core/Scene.h"

#include <cmath>

namespace eng {
namespace {

constexpr double kTimeEpsilon = kTimeTolerance;
// A frame crosses at most this many passes of a looping clip (a tiny clip at high speed).
constexpr int kMaxPassesPerFrame = 1000;

} // namespace

void Animator::describe(TypeBuilder<Animator>& t)
{
    t.field("controller", &Animator::controller);
    t.readOnly<std::string>("state", [](const Animator& a) { return a.stateName(); });
    t.readOnly<float>("normalizedTime", [](const Animator& a) { return a.normalizedTime(); });
    t.method("SetTrigger", &Animator::SetTrigger);
    t.method("ResetTrigger", &Animator::ResetTrigger);
}

WarnOnce* Animator::warnings() const
{
    AnimationSystem* s = scene().system<AnimationSystem>();
    return s ? &s->warnings() : nullptr;
}

// Brings the cached data in line with the `controller` field and tells whether a controller is
// bound. A changed pointer drops the parameter values, clip bindings and current state and asks
// for a restart; an unchanged one leaves everything as it is.
bool Animator::bindController()
{
    // While advancing, a swapped controller waits for the next frame: the bindings are in use.
    if (controller.get() == bound_ || busy_)
        return bound_ != nullptr;
    bound_ = controller.get();
    params_.clear();
    clips_.clear();
    state_ = -1;
    time_ = 0;
    needsRestart_ = true;
    ++epoch_;
    if (!bound_)
        return false;
    // Both arrays run parallel to the controller's own, so one index fits the definition and its
    // runtime data.
    params_.resize(bound_->params.size());
    clips_.resize(bound_->states.size());
    restoreDefaults();
    return true;
}

void Animator::restoreDefaults()
{
    if (!bound_)
        return;
    for (size_t i = 0; i < params_.size(); ++i) {
        const AnimParam& p = bound_->params[i];
        // `b` is taken over for bools alone, so a trigger starts unset whatever its definition
        // holds.
        params_[i] = Value{p.type == AnimParamType::Bool && p.b, p.f, p.i};
    }
}

// Resolves a name to an index into `params_`, or -1 when there is no controller, no such name or
// another type. Setters ignore -1 and getters turn it into false or 0.
int Animator::param(std::string_view name, AnimParamType type)
{
    if (!bindController()) {
        WarnOnce* w = warnings();
        if (!w || w->first(this, name))
            Log::warning("Animator " + object().path() + " has no controller: parameter \"" +
                         std::string(name) + "\" ignored");
        return -1;
    }
    const int i = bound_->paramIndex(name);
    if (i >= 0 && bound_->params[size_t(i)].type == type)
        return i;
    // The key is the controller, not this animator, so animators sharing a controller share one
    // warning per name. Without an AnimationSystem nothing is remembered and the message is logged
    // each time.
    WarnOnce* w = warnings();
    if (w && !w->first(bound_, name))
        return -1;
    std::string why = i < 0 ? "no parameter \"" + std::string(name) + "\""
                            : "\"" + std::string(name) + "\" is a " +
                                  animParamTypeName(bound_->params[size_t(i)].type) + ", not a " +
                                  animParamTypeName(type);
    Log::warning("Animator " + object().path() + ": " + why + " in " + bound_->path);
    return -1;
}

// Asks the `controller` field directly and binds nothing, so after a swap it answers for the new
// controller while the old one may still be bound.
bool Animator::hasParameter(std::string_view name, AnimParamType type) const
{
    const AnimatorController* c = controller.get();
    const int i = c ? c->paramIndex(name) : -1;
    return i >= 0 && c->params[size_t(i)].type == type;
}

void Animator::setTrigger(std::string_view name)
{
    if (int i = param(name, AnimParamType::Trigger); i >= 0)
        params_[size_t(i)].b = true;
}

void Animator::resetTrigger(std::string_view name)
{
    if (int i = param(name, AnimParamType::Trigger); i >= 0)
        params_[size_t(i)].b = false;
}

void Animator::setBool(std::string_view name, bool value)
{
    if (int i = param(name, AnimParamType::Bool); i >= 0)
        params_[size_t(i)].b = value;
}

void Animator::setFloat(std::string_view name, float value)
{
    if (int i = param(name, AnimParamType::Float); i >= 0)
        params_[size_t(i)].f = value;
}

void Animator::setInteger(std::string_view name, int value)
{
    if (int i = param(name, AnimParamType::Int); i >= 0)
        params_[size_t(i)].i = value;
}

bool Animator::getBool(std::string_view name)
{
    const int i = param(name, AnimParamType::Bool);
    return i >= 0 && params_[size_t(i)].b;
}

float Animator::getFloat(std::string_view name)
{
    const int i = param(name, AnimParamType::Float);
    return i >= 0 ? params_[size_t(i)].f : 0.0f;
}

int Animator::getInteger(std::string_view name)
{
    const int i = param(name, AnimParamType::Int);
    return i >= 0 ? params_[size_t(i)].i : 0;
}

bool Animator::isTriggerSet(std::string_view name)
{
    const int i = param(name, AnimParamType::Trigger);
    return i >= 0 && params_[size_t(i)].b;
}

// Also empty once the field has been swapped, because `state_` still indexes the old controller's
// states until the next bind.
const std::string& Animator::stateName() const
{
    static const std::string none;
    if (!bound_ || state_ < 0 || bound_ != controller.get())
        return none;
    return bound_->states[size_t(state_)].name;
}

// Not wrapped: 1 second into a looping 0.4 second clip this is 2.5, halfway through the third
// pass.
float Animator::normalizedTime() const
{
    if (!bound_ || state_ < 0 || bound_ != controller.get())
        return 0;
    return float(time_ / bound_->states[size_t(state_)].length());
}

void Animator::onEnable()
{
    if (AnimationSystem* s = scene().system<AnimationSystem>())
        s->add(this);
    needsRestart_ = true;
}

void Animator::onDisable()
{
    if (AnimationSystem* s = scene().system<AnimationSystem>())
        s->remove(this);
    state_ = -1;
    time_ = 0;
    needsRestart_ = true;
    // An event may disable the animator from inside `step`. The new epoch stops the loops further
    // up the stack even if it is enabled again before they resume.
    ++epoch_;
    restoreDefaults();
}

// `self` comes first because the members may be read only while the component exists.
bool Animator::stillRunning(const Ref<Component>& self, uint32_t epoch) const
{
    return self && epoch_ == epoch && state_ >= 0;
}

// Makes `index` the current state, writes its pose at time 0 and fires its opening events. False
// means that a callback ended or changed this run, so the caller must stop.
bool Animator::enterState(int index)
{
    Ref<Component> self(this);
    const uint32_t epoch = epoch_;
    state_ = index;
    time_ = 0;
    const AnimState& s = bound_->states[size_t(index)];
    ClipBinding& clip = clips_[size_t(index)];
    clip.apply(0.0f, true, scene(), warnings());
    if (!stillRunning(self, epoch) || state_ != index)
        return false;
    if (!s.clip)
        return true;
    // Events at the very start fire on entry; later advances only look past the start.
    for (const ClipEvent& e : s.clip->events) {
        // Relies on events being in ascending time, as does the break in `fireEvents`.
        if (e.time > kTimeEpsilon)
            break;
        if (!callEvent(*s.clip, e) || !stillRunning(self, epoch) || state_ != index)
            return false;
    }
    return true;
}

// An event without a matching method is a warning and still returns true, so the clip plays on.
bool Animator::callEvent(const AnimationClip& clip, const ClipEvent& e)
{
    Ref<Object> target(&object());
    const MethodCallResult r = callOnComponents(object(), e.method, e.arg);
    if (!target)
        return false;
    if (r.called == 0) {
        WarnOnce* w = warnings();
        if (!w || w->first(&e, "event"))
            Log::warning(
                "Animator " + object().path() + ": " + clip.source + ": event \"" + e.method + "\": " +
                (r.mismatch ? r.mismatchType->name + "." + e.method + " takes " + argKindName(r.mismatch->arg)
                            : "no component of " + object().path() + " has this method"));
    }
    return true;
}

// With a looping 0.4 second clip and a step from 0.3 to 0.5, passes 0 and 1 are searched. An event
// at 0 is too early in pass 0 but falls at 0.4 in pass 1, so it fires once.
bool Animator::fireEvents(const AnimState& s, double from, double to)
{
    if (!s.clip || s.clip->events.empty())
        return true;
    Ref<Component> self(this);
    const uint32_t epoch = epoch_;
    const int state = state_;
    const AnimationClip& clip = *s.clip;
    const double length = clip.length;
    // Event occurrences e + k*length (k = 0 only without loop) fire when they lie in (from, to],
    // both ends shifted by the same epsilon so an occurrence is never taken twice.
    const double lo = from + kTimeEpsilon;
    const double hi = to + kTimeEpsilon;
    long long firstPass = clip.loop ? (long long)std::floor(lo / length) : 0;
    const long long lastPass = clip.loop ? (long long)std::floor(hi / length) : 0;
    // Over the limit the oldest passes are dropped and the latest ones still fire.
    if (lastPass - firstPass > kMaxPassesPerFrame)
        firstPass = lastPass - kMaxPassesPerFrame;
    for (long long pass = firstPass; pass <= lastPass; ++pass) {
        const double base = double(pass) * length;
        for (const ClipEvent& e : clip.events) {
            const double at = base + e.time;
            if (at <= lo)
                continue;
            if (at > hi)
                break;
            if (!callEvent(clip, e) || !stillRunning(self, epoch) || state_ != state)
                return false;
        }
    }
    return true;
}

// Only reads the parameters, and an empty list holds. Triggers must not be cleared here, since a
// later condition may still fail; `step` clears them once the transition is chosen.
bool Animator::conditionsHold(const AnimTransition& t) const
{
    for (const AnimCondition& c : t.conditions) {
        const Value& v = params_[size_t(c.param)];
        const AnimParamType type = bound_->params[size_t(c.param)].type;
        bool ok = false;
        switch (c.op) {
        case AnimCondition::Op::TriggerSet:
            ok = v.b;
            break;
        case AnimCondition::Op::Equals:
            ok = type == AnimParamType::Bool ? v.b == c.b : v.i == c.i;
            break;
        case AnimCondition::Op::NotEquals:
            ok = v.i != c.i;
            break;
        case AnimCondition::Op::Greater:
            ok = type == AnimParamType::Float ? v.f > c.f : v.i > c.i;
            break;
        case AnimCondition::Op::Less:
            ok = type == AnimParamType::Float ? v.f < c.f : v.i < c.i;
            break;
        }
        if (!ok)
            return false;
    }
    return true;
}

// Returns the first transition whose exit time and conditions both allow it, or null. The pointer
// leads into the bound controller, which `advance` keeps alive for the frame.
const AnimTransition* Animator::pickTransition(double prevN, double curN) const
{
    const AnimState& s = bound_->states[size_t(state_)];
    auto exitReached = [&](const AnimTransition& t) {
        if (!t.hasExitTime)
            return true;
        const double x = t.exitTime;
        // Without a loop the exit point stays reached, so the conditions may come true at any
        // later frame. In a loop they must hold in the very frame that crosses it.
        if (!s.loops())
            return curN + kTimeEpsilon >= x;
        // The exit point comes back every pass: x, x + 1, x + 2, ... Was one of them crossed this frame?
        const double lo = prevN + kTimeEpsilon, hi = curN + kTimeEpsilon;
        if (hi < x)
            return false;
        // Finds the first exit point after `lo`. For x = 0.5 and a frame from 1.2 to 1.6 it is 0.5
        // + floor(0.7) + 1 = 1.5, which was crossed.
        const double next = lo < x ? x : x + std::floor(lo - x) + 1.0;
        return next <= hi;
    };
    for (int i : bound_->anyStateTransitions) {
        const AnimTransition& t = bound_->transitions[size_t(i)];
        // Without this skip, a condition that stays true would restart its target state every
        // frame.
        if (t.to == state_ && !t.canReenter)
            continue;
        if (exitReached(t) && conditionsHold(t))
            return &t;
    }
    for (int i : s.transitions) {
        const AnimTransition& t = bound_->transitions[size_t(i)];
        if (exitReached(t) && conditionsHold(t))
            return &t;
    }
    return nullptr;
}

void Animator::advance(float dt)
{
    if (!isActiveAndEnabled())
        return;
    // Held for the frame: an event may swap the controller field.
    const std::shared_ptr<const AnimatorController> keep = controller.shared();
    if (!bindController())
        return;
    Ref<Component> self(this);
    // From here `bindController` leaves the bindings alone, so parameter calls made by events
    // still reach the old controller's values.
    busy_ = true;
    step(dt);
    if (self)
        busy_ = false;
}

void Animator::checkBehaviours()
{
    for (const AnimState& st : bound_->states)
        for (const std::string& name : st.behaviours) {
            if (scene().types().find(name))
                continue;
            WarnOnce* w = warnings();
            if (!w || w->first(bound_, name))
                Log::warning("Animator " + object().path() + ": state \"" + st.name + "\" of " +
                             bound_->path + " names the behaviour \"" + name +
                             "\", which is no component type");
        }
}

void Animator::step(float dt)
{
    Ref<Component> self(this);
    double prevN = 0, curN = 0;
    if (needsRestart_) {
        needsRestart_ = false;
        for (size_t i = 0; i < clips_.size(); ++i)
            clips_[i].bind(bound_->states[i].clip.get(), object(), warnings());
        checkBehaviours();
        const uint32_t epoch = epoch_;
        if (!enterState(bound_->defaultState) || !stillRunning(self, epoch))
            return;
        if (dt <= 0)
            return;
        prevN = -1.0; // the entry itself reaches exit points at 0
    } else {
        if (dt <= 0 || state_ < 0)
            return;
        const AnimState& s = bound_->states[size_t(state_)];
        const uint32_t epoch = epoch_;
        const double from = time_;
        time_ += double(dt) * s.speed;
        if (!fireEvents(s, from, time_))
            return;
        const double length = s.length();
        const double local = s.loops() ? std::fmod(time_, length) : std::min(time_, length);
        clips_[size_t(state_)].apply(float(local), false, scene(), warnings());
        if (!stillRunning(self, epoch))
            return;
        prevN = from / length;
        curN = time_ / length;
    }
    if (const AnimTransition* t = pickTransition(prevN, curN)) {
        for (const AnimCondition& c : t->conditions)
            if (bound_->params[size_t(c.param)].type == AnimParamType::Trigger)
                params_[size_t(c.param)].b = false;
        enterState(t->to);
    }
}

} // namespace eng
