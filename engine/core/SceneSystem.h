#pragma once
// A per-scene engine module (physics, animation, audio, ...) called by the scene at its frame steps.

namespace eng {

class SceneSystem {
public:
    virtual ~SceneSystem() = default;
    // Frame step 3, once per physics step, after every component's physicsUpdate: step the world and
    // deliver the step's contact events.
    virtual void physicsStep(float /*dt*/) {}
    // Frame step 7: animators and particles advance in game time.
    virtual void animate(float /*gameDt*/) {}
    // Frame step 9, after deferred destruction.
    virtual void endOfFrame() {}
    // Before the objects of a scene are unloaded for a scene change.
    virtual void beforeSceneUnload() {}
};

} // namespace eng
