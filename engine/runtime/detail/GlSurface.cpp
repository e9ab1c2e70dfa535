#include "engine/runtime/detail/GlSurface.h"

#include "engine/render/PngWriter.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"

#include <algorithm>
#include <chrono>
#include <nlohmann/json.hpp>

// Sanitizer builds: gcc says so with __SANITIZE_ADDRESS__, clang through __has_feature.
#if defined(__SANITIZE_ADDRESS__)
#define EMBERLEAP_LEAK_CHECKER 1
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
#define EMBERLEAP_LEAK_CHECKER 1
#endif
#endif
#if defined(EMBERLEAP_LEAK_CHECKER)
#include <sanitizer/lsan_interface.h>
#endif

namespace eng {

namespace {

// The GL driver keeps allocations of its own for the life of the process (and unloads the code
// that made them), which the leak checker of sanitizer builds would report as ours: the checker
// ignores what is allocated while one of these lives.
class DriverAllocations {
public:
#if defined(EMBERLEAP_LEAK_CHECKER)
    // The leak checker counts these calls per thread, so guards may nest, but each disable needs
    // its enable.
    DriverAllocations()
    {
        __lsan_disable();
    }
    ~DriverAllocations()
    {
        __lsan_enable();
    }
#else
    // Declaring the copy constructor below, even as deleted, suppresses the implicit default
    // constructor, so ordinary builds need this empty one.
    DriverAllocations()
    {
    }
    ~DriverAllocations()
    {
    }
#endif
    // A copy would enable the checker a second time for a single disable.
    DriverAllocations(const DriverAllocations&) = delete;
    DriverAllocations& operator=(const DriverAllocations&) = delete;
};

} // namespace

// Undoes create() in reverse. The device goes while its context is current, since GL objects can
// be deleted only then. Each step is tested because create() may have stopped before reaching it.
GlSurface::~GlSurface()
{
    if (context_) {
        SDL_GL_MakeCurrent(window_, context_);
        device_.reset();
        SDL_GL_DeleteContext(context_);
    }
    if (window_)
        SDL_DestroyWindow(window_);
    if (subsystems_)
        SDL_QuitSubSystem(subsystems_);
}

std::unique_ptr<GlSurface> GlSurface::create(const Options& o, std::string& error)
{
    // Declared before the surface and so destroyed after it: when a later step fails, the teardown
    // still runs under the guard.
    DriverAllocations driver;
    std::unique_ptr<GlSurface> s(new GlSurface());
    // If video already runs, its driver can no longer be chosen, so an offscreen request takes the
    // other branch and just adds a reference to the running subsystem.
    if (o.offscreen && !SDL_WasInit(SDL_INIT_VIDEO)) {
        // Only while the video subsystem starts: later users of SDL get their usual driver.
        const char* before = SDL_GetHint(SDL_HINT_VIDEODRIVER);
        // Copied because setting the hint may free the string that SDL_GetHint returned.
        std::string saved = before ? before : "";
        SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
        int rc = SDL_InitSubSystem(SDL_INIT_VIDEO);
        // Null puts back an unset hint, which is not the same as one set to an empty string.
        SDL_SetHint(SDL_HINT_VIDEODRIVER, before ? saved.c_str() : nullptr);
        if (rc != 0) {
            error = std::string("no offscreen video driver: ") + SDL_GetError();
            return nullptr;
        }
    } else if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
        error = std::string("no video: ") + SDL_GetError();
        return nullptr;
    }
    // Recorded only after success, so the destructor gives back exactly one reference, or none.
    s->subsystems_ = SDL_INIT_VIDEO;

    // The attributes shape the window's pixel format and must be set before SDL_CreateWindow. The
    // reset drops those left by an earlier GL window.
    SDL_GL_ResetAttributes();
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_PROFILE_MASK, SDL_GL_CONTEXT_PROFILE_ES);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MAJOR_VERSION, 3);
    SDL_GL_SetAttribute(SDL_GL_CONTEXT_MINOR_VERSION, 0);
    SDL_GL_SetAttribute(SDL_GL_DOUBLEBUFFER, 1);
    SDL_GL_SetAttribute(SDL_GL_RED_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_GREEN_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_BLUE_SIZE, 8);
    SDL_GL_SetAttribute(SDL_GL_DEPTH_SIZE, 0);

    Uint32 flags = SDL_WINDOW_OPENGL | SDL_WINDOW_ALLOW_HIGHDPI;
    if (o.hidden)
        flags |= SDL_WINDOW_HIDDEN;
    else
        flags |= SDL_WINDOW_RESIZABLE;
    if (o.fullscreen)
        flags |= SDL_WINDOW_FULLSCREEN_DESKTOP;
    // Each side falls back by itself: 0 by 600 opens as 1280 by 600.
    int w = o.width > 0 ? o.width : 1280, h = o.height > 0 ? o.height : 720;
    s->window_ =
        SDL_CreateWindow(o.title.c_str(), SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED, w, h, flags);
    if (!s->window_) {
        error =
            std::string(o.offscreen ? "cannot make an offscreen GL surface: " : "cannot open a window: ") +
            SDL_GetError();
        return nullptr;
    }
    // SDL also makes the new context current, which the device's init below relies on.
    s->context_ = SDL_GL_CreateContext(s->window_);
    if (!s->context_) {
        error = std::string("no OpenGL ES 3.0 context: ") + SDL_GetError();
        return nullptr;
    }
    s->device_ = std::make_unique<GlDevice>();
    if (!s->device_->init(error))
        return nullptr;
    return s;
}

void GlSurface::drawableSize(int& w, int& h) const
{
    SDL_GL_GetDrawableSize(window_, &w, &h);
    if (w <= 0 || h <= 0)
        SDL_GetWindowSize(window_, &w, &h);
}

// swapInterval_ starts at -1, so the first request reaches the driver. If 1 is refused, 0 is
// recorded and the refusal kept: later requests for 1 return false without asking, and the 0 that
// waitFrame asks for next returns at once.
bool GlSurface::setSwapInterval(int interval)
{
    if (interval == swapInterval_)
        return true;
    if (interval != 0 && vsyncRefused_)
        return false;
    bool ok = SDL_GL_SetSwapInterval(interval) == 0;
    if (!ok && interval != 0)
        vsyncRefused_ = true; // asked once; the loop paces itself from then on
    swapInterval_ = ok ? interval : 0;
    return ok;
}

void GlSurface::render(Engine& engine, int w, int h)
{
    // The driver compiles its drawing code on first use, with allocations it never frees. Our own
    // drawing allocates nothing once warm (see the render allocation test).
    DriverAllocations driver;
    auto start = std::chrono::steady_clock::now();
    Scene& scene = engine.scene();
    if (RenderSystem* rs = scene.system<RenderSystem>()) {
        rs->render(device_.get(), w, h, float(scene.time().realTime()));
    } else {
        device_->beginFrame(w, h);
        device_->clear(Rect{0, 0, float(w), float(h)}, Color{0, 0, 0, 1});
        device_->endFrame();
    }
    FrameStats& stats = scene.stats();
    if (stats.enabled && !stats.frames.empty())
        stats.frames.back()[FrameStats::slot(FramePhase::Draw)] =
            std::chrono::duration<float, std::milli>(std::chrono::steady_clock::now() - start).count();
}

bool GlSurface::drawFrame(Engine& engine)
{
    SDL_GL_MakeCurrent(window_, context_);
    int w, h;
    drawableSize(w, h);
    engine.platform().setScreenSize(w, h);
    device_->setFrameTarget(0);
    // Nothing moves (a paused world, a still menu): the window keeps the picture it shows.
    Scene& scene = engine.scene();
    RenderSystem* rs = scene.system<RenderSystem>();
    const bool drawn = !rs || redraw_ || !rs->frameUnchanged(*device_, w, h, float(scene.time().realTime()));
    if (drawn) {
        redraw_ = false;
        render(engine, w, h);
    }
    if (scene.stats().enabled) {
        if (drawCalls_.capacity() == 0)
            drawCalls_.reserve(scene.stats().frames.capacity() + 1024);
        drawCalls_.push_back(!drawn ? -1 : rs ? rs->lastStats().drawCalls : 0); // -1: not drawn
    }
    return drawn;
}

std::string GlSurface::drawCallSummary() const
{
    if (drawCalls_.empty())
        return {};
    std::vector<int> v = drawCalls_;
    std::sort(v.begin(), v.end());
    const auto calls = [](int c) { return std::to_string(std::max(c, 0)); };
    const int median = v[v.size() / 2];
    const int p99 = v[std::min(v.size() - 1, size_t(double(v.size()) * 0.99))];
    std::string out = "draws          " + calls(median) + " " + calls(p99) + "   (draw calls a frame)\n";
    // The frames drawn alone: what a picture that has to be drawn again costs (a kept one costs 0).
    const auto drawn = std::upper_bound(v.begin(), v.end(), -1);
    if (drawn != v.end()) {
        const size_t n = size_t(v.end() - drawn);
        out += "draws-drawn    " + calls(drawn[ptrdiff_t(n / 2)]) + " " +
               calls(drawn[ptrdiff_t(std::min(n - 1, size_t(double(n) * 0.99)))]) +
               "   (draw calls a drawn frame)\n";
    }
    return out;
}

// Draws the scene again into a renderbuffer instead of reading the window, whose pixels are
// undefined after a swap. The pixels are read before the buffers are deleted, and the buffers are
// deleted on failure too.
bool GlSurface::screenshot(Engine& engine, const std::string& file, std::string& error)
{
    SDL_GL_MakeCurrent(window_, context_);
    int w, h;
    drawableSize(w, h);
    engine.platform().setScreenSize(w, h);
    GLuint fbo = 0, colour = 0;
    glGenFramebuffers(1, &fbo);
    glGenRenderbuffers(1, &colour);
    glBindRenderbuffer(GL_RENDERBUFFER, colour);
    glRenderbufferStorage(GL_RENDERBUFFER, GL_RGBA8, w, h);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_RENDERBUFFER, colour);
    bool complete = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    std::vector<uint8_t> pixels;
    if (complete) {
        device_->setFrameTarget(fbo);
        render(engine, w, h);
        device_->readPixels(w, h, pixels);
        // Points the device back at the window before the framebuffer it was using is deleted.
        device_->setFrameTarget(0);
    }
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteRenderbuffers(1, &colour);
    if (!complete) {
        error = "the GL driver cannot make a picture to read back";
        return false;
    }
    return writePng(file, w, h, pixels, error);
}

std::string windowTitle(Engine& engine)
{
    std::string text, error;
    if (!engine.assets().readText("settings/render.json", text, error))
        return "";
    // Parsing without exceptions gives a discarded value for broken JSON, which is not an object
    // and so ends in the empty title.
    nlohmann::json j = nlohmann::json::parse(text, nullptr, false);
    if (j.is_object() && j.contains("windowTitle") && j["windowTitle"].is_string())
        return j["windowTitle"].get<std::string>();
    return "";
}

} // namespace eng
