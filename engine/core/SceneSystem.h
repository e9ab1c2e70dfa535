#pragma once
// A per-scene engine module (physics, animation, audio, ...) called by the scene in its frame phases.

namespace eng {

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // FramePhase::Physics, once per physics step, after every component's physicsUpdate: step the world and
    // deliver the step's contact events.
    virtual void physicsStep(float /*dt*/) {}
    // FramePhase::Animate: animators and particles advance in game time.
    virtual void animate(float /*gameDt*/) {}
    // FramePhase::EndOfFrame, after deferred destruction.
    virtual void endOfFrame() {}
    // Before the objects of a scene are unloaded for a scene change.
    virtual void beforeSceneUnload() {}
};

} // namespace eng
