#pragma once
// FramePhase::Animate for one scene: advances every enabled Animator, then every enabled ParticleSystem, in
// the order they were enabled. Components register themselves on enable and leave on disable, so the
// lists never hold a destroyed component. Also keeps the animation layer's warn-once memory.
#include "engine/anim/WarnOnce.h"
#include "engine/core/SceneSystem.h"

#include <vector>

namespace eng {

class Animator;
class ParticleSystem;

class AnimationSystem : public SceneSystem {
public:
    void animate(float gameDt) override;
    void endOfFrame() override { compact(); }

    // Called by the components as they are enabled and disabled.
    void add(Animator* a) { animators_.push_back(a); }
    void remove(Animator* a);
    void add(ParticleSystem* p) { particles_.push_back(p); }
    void remove(ParticleSystem* p);

    WarnOnce& warnings() { return warnings_; }

private:
    void compact();

    std::vector<Animator*> animators_;
    std::vector<ParticleSystem*> particles_;
    bool dirty_ = false;
    WarnOnce warnings_;
};

} // namespace eng
