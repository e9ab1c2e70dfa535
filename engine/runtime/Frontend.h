#pragma once
// What the app loop needs from a window (or from nothing, headless): platform events in, pictures out.
#include <string>

namespace eng {

class Engine;

class Frontend {
public:
    virtual ~Frontend() = default;
    // FramePhase::Events: feeds input, pointer, app pause/resume and quit into the engine. False: quit now.
    virtual bool pollEvents(Engine& engine) = 0;
    // FramePhase::Draw: draws the scene.
    virtual void draw(Engine& engine) = 0;
    // Holds the target frame rate (sleeps when vsync is off); returns the real seconds since the last call.
    virtual float waitFrame(Engine& engine) = 0;
    // Draws the current frame into a PNG file; false with one line when it cannot.
    virtual bool screenshot(Engine& engine, const std::string& file, std::string& error) = 0;
    // Off: keys, pads and pointers of the person at the window reach nothing (a replay plays its own).
    void setInputEnabled(bool on) { inputEnabled_ = on; }

protected:
    bool inputEnabled_ = true;
};

} // namespace eng
