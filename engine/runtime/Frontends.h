#pragma once
// The drawing frontends the app loop runs with (see engine/runtime/Frontend.h).
#include "engine/runtime/FramePacer.h"
#include "engine/runtime/Frontend.h"

#include <memory>
#include <string>

namespace eng {

class Engine;

// A resizable window with an OpenGL ES 3.0 context: size and fullscreen from the engine's config
// (F11 or Alt+Enter toggles fullscreen, F3 the collider outlines), vsync and the target frame rate
// from the scene's time settings, keyboard, game controllers, mouse and touch. Null with one line
// in `error` when no window or GL context can be made. At most one frontend at a time. The frame
// pacing runs on `time` (the steady clock unless a test brings its own; it must outlive the frontend).
std::unique_ptr<Frontend> createWindowFrontend(Engine& engine, std::string& error,
                                               FramePacer::TimeSource& time = FramePacer::realTime());

// No window: draws with SDL's offscreen video driver (EGL) at the config's window size, for
// screenshots of headless runs. It delivers no events and never waits. Null with one line when no
// GL context can be made.
std::unique_ptr<Frontend> createOffscreenFrontend(Engine& engine, std::string& error);

} // namespace eng
