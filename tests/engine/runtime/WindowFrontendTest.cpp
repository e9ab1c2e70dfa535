// The window frontend's event handling, run on SDL's offscreen video driver: keys reach the input,
// focus loss pauses the app once and releases keys, pointer events reach the UI's listener, quit
// ends the loop, and the screen size reaches the platform.
#include "FrontendFixture.h"
#include "engine/core/Describe.h"
#include "engine/input/Pointer.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/Frontends.h"

#include <SDL.h>
#include <algorithm>
#include <cstdlib>
#include <gtest/gtest.h>
#include <vector>

using namespace eng;

namespace {

class PauseCounter : public Component {
    EMBER_COMPONENT(PauseCounter)
public:
    std::vector<bool> calls;
    void onAppPause(bool paused) override { calls.push_back(paused); }
    static void describe(TypeBuilder<PauseCounter>&) {}
};

class Listener : public PointerListener {
public:
    std::vector<PointerEvent> events;
    void onPointerEvents(std::span<const PointerEvent> e) override
    {
        events.insert(events.end(), e.begin(), e.end());
    }
};

// The frame pacing's clock: time passes only while the frontend sleeps.
class FakeClock : public FramePacer::TimeSource {
public:
    FramePacer::Clock::time_point t{};
    FramePacer::Clock::time_point now() override { return t; }
    void sleepUntil(FramePacer::Clock::time_point when) override { t = std::max(t, when); }
};

class WindowFrontendTest : public test::FrontendFixture {
protected:
    void SetUp() override
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 1);
        start(
            400, 300,
            [this](Engine& e, std::string& error) { return createWindowFrontend(e, error, clock_); },
            [](TypeRegistry& t) { t.add<PauseCounter>(); });
        unsetenv("SDL_VIDEODRIVER");
        if (!frontend_)
            return;
        counter_ = engine_->scene().createObject("Counter")->addComponent<PauseCounter>();
        engine_->scene().setService<PointerListener>(&listener_);
        SDL_FlushEvents(SDL_FIRSTEVENT, SDL_LASTEVENT);
    }

    static void push(SDL_Event e) { SDL_PushEvent(&e); }
    static void pushKey(SDL_Keycode key, bool down, Uint16 mod = 0)
    {
        SDL_Event e{};
        e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
        e.key.keysym.sym = key;
        e.key.keysym.mod = mod;
        push(e);
    }
    static void pushWindow(Uint8 what)
    {
        SDL_Event e{};
        e.type = SDL_WINDOWEVENT;
        e.window.event = what;
        push(e);
    }

    FakeClock clock_;
    PauseCounter* counter_ = nullptr;
    Listener listener_;
};

TEST_F(WindowFrontendTest, KeysFocusAndQuit)
{
    EXPECT_EQ(engine_->platform().screenWidth(), 400);
    EXPECT_EQ(engine_->platform().screenHeight(), 300);

    pushKey(SDLK_RIGHT, true);
    ASSERT_TRUE(frontend_->pollEvents(*engine_));
    EXPECT_TRUE(engine_->input().keyHeld(Input::Key::Right));

    // Focus lost and minimised: one pause, keys let go; back: one resume.
    pushWindow(SDL_WINDOWEVENT_FOCUS_LOST);
    pushWindow(SDL_WINDOWEVENT_MINIMIZED);
    ASSERT_TRUE(frontend_->pollEvents(*engine_));
    EXPECT_FALSE(engine_->input().keyHeld(Input::Key::Right));
    pushWindow(SDL_WINDOWEVENT_RESTORED);
    pushWindow(SDL_WINDOWEVENT_FOCUS_GAINED);
    ASSERT_TRUE(frontend_->pollEvents(*engine_));
    EXPECT_EQ(counter_->calls, (std::vector<bool>{true, false}));

    // The phone going to the background and back.
    SDL_Event bg{};
    bg.type = SDL_APP_WILLENTERBACKGROUND;
    push(bg);
    ASSERT_TRUE(frontend_->pollEvents(*engine_));
    SDL_Event fg{};
    fg.type = SDL_APP_DIDENTERFOREGROUND;
    push(fg);
    ASSERT_TRUE(frontend_->pollEvents(*engine_));
    EXPECT_EQ(counter_->calls, (std::vector<bool>{true, false, true, false}));

    // F3 and Alt+Enter are the window's; they never reach the game.
    pushKey(SDLK_F3, true);
    ASSERT_TRUE(frontend_->pollEvents(*engine_));

    SDL_Event quit{};
    quit.type = SDL_QUIT;
    push(quit);
    EXPECT_FALSE(frontend_->pollEvents(*engine_));
    // The loop ends with the engine's shutdown, which pauses the app first.
    engine_->shutdown();
    EXPECT_EQ(counter_->calls, (std::vector<bool>{true, false, true, false, true}));
}

TEST_F(WindowFrontendTest, LowMemoryDropsTheAssetCacheAndKeepsAssetsInUse)
{
    struct Blob {
        int value = 41;
    };
    Asset<Blob> held = engine_->assets().put("held.blob", std::make_shared<const Blob>());
    engine_->assets().put("loose.blob", std::make_shared<const Blob>());
    SDL_Event low{};
    low.type = SDL_APP_LOWMEMORY;
    push(low);
    ASSERT_TRUE(frontend_->pollEvents(*engine_));
    EXPECT_FALSE(engine_->assets().isCached(typeid(Blob), "loose.blob"));
    EXPECT_FALSE(engine_->assets().isCached(typeid(Blob), "held.blob"));
    ASSERT_TRUE(held);
    EXPECT_EQ(held->value, 41); // its holder still has it
}

TEST_F(WindowFrontendTest, PointerEventsReachTheListenerBetweenFrames)
{
    SDL_Event down{};
    down.type = SDL_FINGERDOWN;
    down.tfinger.fingerId = 5;
    down.tfinger.x = 0.5f;
    down.tfinger.y = 0.5f;
    push(down);
    SDL_Event up = down;
    up.type = SDL_FINGERUP;
    push(up);
    ASSERT_TRUE(frontend_->pollEvents(*engine_));
    ASSERT_EQ(listener_.events.size(), 2u);
    EXPECT_EQ(listener_.events[0].position, Vec2(200, 150));
    EXPECT_EQ(listener_.events[1].phase, PointerEvent::Phase::Up);
    ASSERT_TRUE(frontend_->pollEvents(*engine_));
    EXPECT_EQ(listener_.events.size(), 2u); // delivered once
}

// Without vsync the window sleeps out each frame of the target rate: five frames at 50 a second
// take 0.1 s of its clock (FramePacerTest covers late frames and the cases without a sleep).
TEST_F(WindowFrontendTest, WaitFrameHoldsTheTargetRateWithoutVsync)
{
    engine_->scene().time().setVSyncCount(0);
    engine_->scene().time().setTargetFrameRate(50);
    frontend_->waitFrame(*engine_);
    float total = 0;
    for (int i = 0; i < 5; ++i)
        total += frontend_->waitFrame(*engine_);
    EXPECT_NEAR(total, 0.1f, 1e-5f);
}

} // namespace
