// Drawing without a window, for screenshots of headless runs.
#include "engine/runtime/Engine.h"
#include "engine/runtime/Frontends.h"
#include "engine/runtime/detail/GlSurface.h"

#include <chrono>

namespace eng {

namespace {

// Owns the GL surface and passes drawing and screenshots on to it. With no window there is nothing
// to poll, so pollEvents() never asks to quit.
class OffscreenFrontend : public Frontend {
public:
    explicit OffscreenFrontend(std::unique_ptr<GlSurface> surface) : surface_(std::move(surface)) {}

    bool pollEvents(Engine&) override { return true; }
    void draw(Engine& engine) override { surface_->drawFrame(engine); }
    // Measures without sleeping; the first call counts from the construction of the frontend,
    // where last_ is set.
    float waitFrame(Engine&) override
    {
        auto now = std::chrono::steady_clock::now();
        float dt = std::chrono::duration<float>(now - last_).count();
        last_ = now;
        return dt;
    }
    bool screenshot(Engine& engine, const std::string& file, std::string& error) override
    {
        return surface_->screenshot(engine, file, error);
    }

private:
    std::unique_ptr<GlSurface> surface_;
    std::chrono::steady_clock::time_point last_ = std::chrono::steady_clock::now();
};

} // namespace

std::unique_ptr<Frontend> createOffscreenFrontend(Engine& engine, std::string& error)
{
    GlSurface::Options o;
    o.width = engine.config().windowWidth;
    o.height = engine.config().windowHeight;
    o.hidden = true;
    o.offscreen = true;
    std::unique_ptr<GlSurface> surface = GlSurface::create(o, error);
    if (!surface)
        return nullptr;
    int w, h;
    // The surface is asked for its real size, which need not be the one requested, and the
    // platform gets that. This comes before the move below, which leaves `surface` empty.
    surface->drawableSize(w, h);
    engine.platform().setScreenSize(w, h);
    return std::make_unique<OffscreenFrontend>(std::move(surface));
}

} // namespace eng
