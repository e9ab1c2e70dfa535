#pragma once
// An SDL window with an OpenGL ES 3.0 context and the GL drawing backend on it: what the window and
// the offscreen frontends share. Draws the engine's scene into the window or, for a screenshot, into
// a picture of its own. Internal to the render module.
#include "engine/render/detail/GlDevice.h"

#include <SDL.h>
#include <memory>
#include <string>
#include <vector>

namespace eng {

class Engine;

class GlSurface {
public:
    struct Options {
        std::string title;
        int width = 1280, height = 720;
        bool fullscreen = false;
        bool hidden = false;
        bool offscreen = false; // SDL's offscreen video driver (EGL, no display)
    };

    ~GlSurface();
    GlSurface(const GlSurface&) = delete;
    GlSurface& operator=(const GlSurface&) = delete;

    // Null with one line when no window or no GL ES 3.0 context can be made.
    static std::unique_ptr<GlSurface> create(const Options& options, std::string& error);

    SDL_Window* window() const { return window_; }
    // The drawable size in pixels.
    void drawableSize(int& w, int& h) const;
    // Draws the scene's frame into the window's back buffer (not swapped). False when the frame
    // would repeat the picture already shown and was not drawn: leave the window as it is (no swap).
    bool drawFrame(Engine& engine);
    // The next frame is drawn even if it repeats the last (the window's picture was lost or spoilt).
    void redrawNext() { redraw_ = true; }
    // --bench: the median and 99th percentile of the draw calls per frame (0 for a frame not drawn).
    std::string drawCallSummary() const;
    void swap() { SDL_GL_SwapWindow(window_); }
    // Draws the scene's frame into a picture of the drawable's size and writes it as PNG.
    bool screenshot(Engine& engine, const std::string& file, std::string& error);
    // 1 for vsync on, 0 off; false when the driver refuses.
    bool setSwapInterval(int interval);
    int swapInterval() const { return swapInterval_; }

private:
    GlSurface() = default;
    void render(Engine& engine, int w, int h);

    bool redraw_ = true;
    std::vector<int> drawCalls_; // per frame, while the scene collects frame stats
    SDL_Window* window_ = nullptr;
    SDL_GLContext context_ = nullptr;
    Uint32 subsystems_ = 0;
    std::unique_ptr<GlDevice> device_;
    int swapInterval_ = -1;
    bool vsyncRefused_ = false;
};

// The window title from settings/render.json ("windowTitle"), or "" when it has none.
std::string windowTitle(Engine& engine);

} // namespace eng
