// The desktop and phone frontend: a window, its events and the frame pacing.
#include "engine/core/Scene.h"
#include "engine/input/SdlInput.h"
#include "engine/render/RenderSystem.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/FramePacer.h"
#include "engine/runtime/Frontends.h"
#include "engine/runtime/detail/GlSurface.h"
#include "engine/runtime/detail/WindowIcon.h"

#ifdef __EMSCRIPTEN__
#include <SDL.h>
#endif

namespace eng {

namespace {

class WindowFrontend : public Frontend {
public:
    WindowFrontend(std::unique_ptr<GlSurface> surface, bool fullscreen, bool pads,
                   FramePacer::TimeSource& time)
        : surface_(std::move(surface)), fullscreen_(fullscreen), pads_(pads), pacer_(time)
    {
    }
    ~WindowFrontend() override
    {
#ifdef __EMSCRIPTEN__
        SDL_DelEventWatch(&WindowFrontend::pageWatch, this);
#endif
        input_.reset(); // controllers close before their subsystem
        if (pads_)
            SDL_QuitSubSystem(SDL_INIT_GAMECONTROLLER);
    }

    bool pollEvents(Engine& engine) override
    {
        // A settings control asked for full screen or a window.
        if (engine.platform().fullscreen() != fullscreen_)
            setFullscreen(engine, engine.platform().fullscreen());
        updateScreen(engine);
        input_->clearPointerEvents();
        bool quit = false;
        SDL_Event e;
        while (SDL_PollEvent(&e)) {
            switch (e.type) {
            case SDL_QUIT:
                quit = true;
                break;
            case SDL_APP_TERMINATING:
#ifndef __EMSCRIPTEN__
                quit = true; // a page being closed was paused by pageWatch and keeps its loop
#endif
                break;
            case SDL_APP_WILLENTERBACKGROUND:
                setPaused(engine, true);
                break;
            case SDL_APP_DIDENTERFOREGROUND:
                setPaused(engine, false);
                break;
            case SDL_APP_LOWMEMORY:
                // The system is short of memory (a phone with many apps): the loaded assets that
                // nothing holds any more go; those in use stay with their holders and are read
                // again when next asked for.
                engine.assets().dropCache();
                break;
            case SDL_WINDOWEVENT:
                windowEvent(engine, e.window);
                break;
            case SDL_KEYDOWN:
                if (!e.key.repeat && shortcut(engine, e.key.keysym))
                    break;
                if (inputEnabled_)
                    input_->handle(e, engine.input());
                break;
            default:
                if (inputEnabled_)
                    input_->handle(e, engine.input());
                break;
            }
        }
        if (!inputEnabled_)
            return !quit;
        input_->updatePads(engine.input());
        std::span<const PointerEvent> events = input_->pointerEvents();
        if (!events.empty())
            if (PointerListener* l = engine.scene().service<PointerListener>())
                l->onPointerEvents(events);
        return !quit;
    }

    void draw(Engine& engine) override
    {
        presented_ = surface_->drawFrame(engine);
        if (presented_)
            surface_->swap();
    }

    float waitFrame(Engine& engine) override
    {
        const Time& time = engine.scene().time();
#ifdef __EMSCRIPTEN__
        // The page's animation frames pace the loop; a swap interval would change their timing.
        return pacer_.endFrame(time.targetFrameRate(), false);
#endif
        bool vsync = time.vSyncCount() > 0 && surface_->setSwapInterval(1);
        if (!vsync)
            surface_->setSwapInterval(0);
        // A frame that was not presented did not wait for the display: the pacer holds the rate.
        const int fps = time.targetFrameRate() > 0 ? time.targetFrameRate() : kIdleFrameRate;
        return pacer_.endFrame(vsync && presented_ ? time.targetFrameRate() : fps, !vsync || !presented_);
    }

    std::string benchSummary() const override
    {
        return surface_->drawCallSummary();
    }

    bool screenshot(Engine& engine, const std::string& file, std::string& error) override
    {
        return surface_->screenshot(engine, file, error);
    }

    void start(Engine& engine)
    {
        input_ = std::make_unique<SdlInput>();
        updateScreen(engine);
        pacer_.start();
#ifdef __EMSCRIPTEN__
        engine_ = &engine;
        SDL_AddEventWatch(&WindowFrontend::pageWatch, this);
#endif
    }

private:
    // Input needs both sizes: on a high-DPI screen an 800 by 600 window can have a 1600 by 1200
    // drawable, and SDL gives mouse positions in window units.
    void updateScreen(Engine& engine)
    {
        int dw, dh, ww, wh;
        surface_->drawableSize(dw, dh);
        SDL_GetWindowSize(surface_->window(), &ww, &wh);
        input_->setScreen(dw, dh, ww, wh);
        engine.platform().setScreenSize(dw, dh);
    }

    void windowEvent(Engine& engine, const SDL_WindowEvent& w)
    {
        switch (w.event) {
        case SDL_WINDOWEVENT_FOCUS_LOST:
        case SDL_WINDOWEVENT_MINIMIZED:
            if (inputEnabled_)
                input_->releaseAll(engine.input());
            setPaused(engine, true);
            break;
        case SDL_WINDOWEVENT_FOCUS_GAINED:
        case SDL_WINDOWEVENT_RESTORED:
            setPaused(engine, false);
            surface_->redrawNext();
            break;
        case SDL_WINDOWEVENT_SIZE_CHANGED:
            updateScreen(engine);
            surface_->redrawNext();
            break;
        case SDL_WINDOWEVENT_EXPOSED:
            surface_->redrawNext();
            break;
        default:
            break;
        }
    }

    void setFullscreen(Engine& engine, bool on)
    {
        // Own flag and platform flag must change together. If F11 changed just fullscreen_, the
        // comparison at the start of the next pollEvents would switch the window straight back.
        fullscreen_ = on;
        engine.platform().setFullscreen(on);
        SDL_SetWindowFullscreen(surface_->window(), on ? SDL_WINDOW_FULLSCREEN_DESKTOP : 0);
        updateScreen(engine);
    }

    // Window keys that never reach the game; true when the key was one.
    bool shortcut(Engine& engine, const SDL_Keysym& key)
    {
        // Either Alt key counts; Enter without Alt goes on to the game.
        bool altEnter = (key.sym == SDLK_RETURN || key.sym == SDLK_KP_ENTER) && (key.mod & KMOD_ALT);
        if (key.sym == SDLK_F11 || altEnter) {
            setFullscreen(engine, !fullscreen_);
            return true;
        }
        if (key.sym == SDLK_F3) {
            if (RenderSystem* rs = engine.scene().system<RenderSystem>())
                rs->setShowDebug(!rs->showDebug());
            return true;
        }
        return false;
    }

    void setPaused(Engine& engine, bool paused)
    {
        // A replay's pauses are the recorded ones, not the viewer's.
        if (paused == paused_ || !inputEnabled_)
            return;
        paused_ = paused;
        engine.appPause(paused);
    }

    // The rate of frames that draw nothing when the game asks for none (vsync paces the others).
    static constexpr int kIdleFrameRate = 60;

#ifdef __EMSCRIPTEN__
    // A hidden page gets no frames until it shows again, and a closing one none at all: the app pauses
    // (its handlers run, the progress and settings are flushed and kept) while the browser's event is
    // being handled, not at the next frame.
    static int pageWatch(void* self, SDL_Event* e)
    {
        auto* f = static_cast<WindowFrontend*>(self);
        const bool hidden = e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_HIDDEN;
        const bool shown = e->type == SDL_WINDOWEVENT && e->window.event == SDL_WINDOWEVENT_SHOWN;
        if (hidden || e->type == SDL_APP_TERMINATING) {
            if (f->inputEnabled_)
                f->input_->releaseAll(f->engine_->input());
            f->setPaused(*f->engine_, true);
        } else if (shown) {
            f->setPaused(*f->engine_, false);
        }
        return 1;
    }
    Engine* engine_ = nullptr;
#endif

    std::unique_ptr<GlSurface> surface_;
    std::unique_ptr<SdlInput> input_;
    bool presented_ = true;
    bool fullscreen_;
    // True when the controller subsystem was started here, so the destructor quits only what this
    // frontend began.
    bool pads_;
    bool paused_ = false;
    FramePacer pacer_;
};

} // namespace

std::unique_ptr<Frontend> createWindowFrontend(Engine& engine, std::string& error,
                                               FramePacer::TimeSource& time)
{
    // SDL would otherwise also make mouse events out of touches, and one finger would arrive
    // twice.
    SDL_SetHint(SDL_HINT_TOUCH_MOUSE_EVENTS, "0");
    // Android's back button then arrives as a key event instead of closing the activity.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    GlSurface::Options o;
    o.title = windowTitle(engine);
    o.width = engine.config().windowWidth;
    o.height = engine.config().windowHeight;
    o.fullscreen = engine.config().fullscreen;
    // On failure there is nothing to undo, because controllers are started only after the surface
    // exists.
    std::unique_ptr<GlSurface> surface = GlSurface::create(o, error);
    if (!surface)
        return nullptr;
    detail::setWindowIcon(surface->window(), engine.config().assetDir / "icon.png");
    // Without controller support the game still runs on keys and touch.
    bool pads = SDL_InitSubSystem(SDL_INIT_GAMECONTROLLER) == 0;
    // Matches the platform's flag to the window just made, so the first pollEvents sees no
    // difference and does not switch modes.
    engine.platform().setFullscreen(o.fullscreen);
    auto f = std::make_unique<WindowFrontend>(std::move(surface), o.fullscreen, pads, time);
    f->start(engine);
    return f;
}

} // namespace eng
