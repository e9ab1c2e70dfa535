#pragma once
// Frame time, game time and the time scale. Owned by the engine; components read it through their scene.
#include <cstdint>

namespace eng {

class Time {
public:
    static constexpr float kMaxFrameTime = 1.0f / 3.0f;

    // Seconds of game time in this frame (frame time × time scale); the fixed step inside physics steps.
    float deltaTime() const { return inPhysicsStep_ ? fixedDeltaTime_ : deltaTime_; }
    // Seconds of real time in this frame, capped at kMaxFrameTime.
    float unscaledDeltaTime() const { return unscaledDeltaTime_; }
    float timeScale() const { return timeScale_; }
    void setTimeScale(float scale) { timeScale_ = scale < 0 ? 0 : scale; }
    float fixedDeltaTime() const { return fixedDeltaTime_; }
    void setFixedDeltaTime(float step) { fixedDeltaTime_ = step > 0.0001f ? step : 0.0001f; }
    // Game clock since start, in seconds (stands still at time scale 0).
    double time() const { return time_; }
    // Real clock since start, in seconds.
    double realTime() const { return realTime_; }
    uint64_t frameCount() const { return frameCount_; }

    // The frame rate the loop aims for when vsync is off; 0 or less means as fast as possible.
    int targetFrameRate() const { return targetFrameRate_; }
    void setTargetFrameRate(int fps) { targetFrameRate_ = fps; }
    int vSyncCount() const { return vSyncCount_; }
    void setVSyncCount(int n) { vSyncCount_ = n; }

    // Engine side: starts a frame of `realSeconds` (capped).
    void beginFrame(float realSeconds)
    {
        if (realSeconds > kMaxFrameTime)
            realSeconds = kMaxFrameTime;
        if (realSeconds < 0)
            realSeconds = 0;
        unscaledDeltaTime_ = realSeconds;
        deltaTime_ = realSeconds * timeScale_;
        time_ += deltaTime_;
        realTime_ += realSeconds;
        ++frameCount_;
    }
    void setInPhysicsStep(bool on) { inPhysicsStep_ = on; }
    void reset() { *this = Time(); }

private:
    float deltaTime_ = 0;
    float unscaledDeltaTime_ = 0;
    float timeScale_ = 1;
    float fixedDeltaTime_ = 0.02f;
    double time_ = 0;
    double realTime_ = 0;
    uint64_t frameCount_ = 0;
    bool inPhysicsStep_ = false;
    int targetFrameRate_ = 60;
    int vSyncCount_ = 1;
};

} // namespace eng
