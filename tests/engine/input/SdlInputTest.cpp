// SDL events into the engine's input: keys (two keys for one direction, repeats, Android back),
// the mouse and several touch fingers as pointer events, and letting go on focus loss.
#include "engine/input/SdlInput.h"

#include <gtest/gtest.h>

using namespace eng;

namespace {

// Feeds hand-built SDL events to an SdlInput and checks what arrives in the engine's Input and in
// the queue of pointer events. Keyboard events change the held state of logical keys, while mouse
// buttons and fingers become pointer events that stay queued until they are cleared. A press and
// its release must go through the same SdlInput, because a release is matched to the earlier
// press. The last tests change key bindings in Input and check that later events follow them.
SDL_Event keyEvent(SDL_Keycode key, bool down, bool repeat = false)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    e.key.repeat = repeat ? 1 : 0;
    return e;
}

// SDL gives finger positions as fractions from 0 to 1 with y growing downward, so y = 0.75 lies in
// the lower part of the screen.
SDL_Event fingerEvent(Uint32 type, SDL_FingerID finger, float x, float y)
{
    SDL_Event e{};
    e.type = type;
    e.tfinger.fingerId = finger;
    e.tfinger.x = x;
    e.tfinger.y = y;
    return e;
}

// Positions are in window units, not pixels. The which value names the source device;
// SDL_TOUCH_MOUSEID marks a mouse event that SDL made from a touch.
SDL_Event mouseButton(bool down, int x, int y, Uint32 which = 0)
{
    SDL_Event e{};
    e.type = down ? SDL_MOUSEBUTTONDOWN : SDL_MOUSEBUTTONUP;
    e.button.button = SDL_BUTTON_LEFT;
    e.button.which = which;
    e.button.x = x;
    e.button.y = y;
    return e;
}

TEST(SdlInput, KeysMapToTheGamesKeys)
{
    // Key::Count stands for "no logical key", which is what an unbound key such as Q must give.
    struct Case {
        SDL_Keycode key;
        Input::Key logical;
    } cases[] = {
        {SDLK_LEFT, Input::Key::Left},       {SDLK_a, Input::Key::Left},
        {SDLK_RIGHT, Input::Key::Right},     {SDLK_d, Input::Key::Right},
        {SDLK_UP, Input::Key::Up},           {SDLK_w, Input::Key::Up},
        {SDLK_DOWN, Input::Key::Down},       {SDLK_s, Input::Key::Down},
        {SDLK_SPACE, Input::Key::Jump},      {SDLK_ESCAPE, Input::Key::Escape},
        {SDLK_AC_BACK, Input::Key::Escape},  {SDLK_RETURN, Input::Key::Submit},
        {SDLK_KP_ENTER, Input::Key::Submit}, {SDLK_q, Input::Key::Count},
    };
    for (const Case& c : cases)
        EXPECT_EQ(SdlInput::keyFor(c.key), c.logical) << SDL_GetKeyName(c.key);
}

TEST(SdlInput, TwoKeysForOneDirectionHoldItUntilBothAreUp)
{
    SdlInput sdl;
    Input in;
    sdl.handle(keyEvent(SDLK_LEFT, true), in);
    sdl.handle(keyEvent(SDLK_a, true), in);
    EXPECT_TRUE(in.keyHeld(Input::Key::Left));
    // A still holds the direction, so letting go of the arrow alone must not release it.
    sdl.handle(keyEvent(SDLK_LEFT, false), in);
    EXPECT_TRUE(in.keyHeld(Input::Key::Left));
    sdl.handle(keyEvent(SDLK_a, false), in);
    EXPECT_FALSE(in.keyHeld(Input::Key::Left));
    EXPECT_TRUE(in.keyUp(Input::Key::Left));
}

TEST(SdlInput, RepeatsMakeNoNewPressAndBackIsTheBackKey)
{
    SdlInput sdl;
    Input in;
    sdl.handle(keyEvent(SDLK_SPACE, true), in);
    EXPECT_TRUE(in.getButtonDown("Jump"));
    // Starts a new frame, which drops the "pressed this frame" state. Without it the check below
    // would still see the first press and prove nothing about repeats.
    in.beginFrame();
    sdl.handle(keyEvent(SDLK_SPACE, true, true), in);
    EXPECT_FALSE(in.getButtonDown("Jump"));
    EXPECT_TRUE(in.getButton("Jump"));

    sdl.handle(keyEvent(SDLK_AC_BACK, true), in);
    EXPECT_TRUE(in.backPressed());
}

TEST(SdlInput, ScriptAndKeyboardHoldTheSameKeyIndependently)
{
    SdlInput sdl;
    Input in;
    in.setKey(Input::Key::Right, true, 1); // a script holds Right
    sdl.handle(keyEvent(SDLK_RIGHT, true), in);
    sdl.handle(keyEvent(SDLK_RIGHT, false), in);
    // The third argument of setKey separates the holders of a key: the keyboard's release ends
    // only its own hold, and holder 1 keeps Right down.
    EXPECT_TRUE(in.keyHeld(Input::Key::Right));
}

TEST(SdlInput, SeveralFingersAreSeparatePointers)
{
    SdlInput sdl;
    Input in;
    sdl.setScreen(800, 400, 800, 400);
    sdl.handle(fingerEvent(SDL_FINGERDOWN, 1001, 0.25f, 0.75f), in); // lower left: hold left
    sdl.handle(fingerEvent(SDL_FINGERDOWN, 1002, 0.9f, 0.8f), in);   // lower right: jump
    sdl.handle(fingerEvent(SDL_FINGERMOTION, 1001, 0.26f, 0.75f), in);
    sdl.handle(fingerEvent(SDL_FINGERUP, 1002, 0.9f, 0.8f), in);
    sdl.handle(fingerEvent(SDL_FINGERUP, 7777, 0.5f, 0.5f), in); // never went down: ignored
    auto ev = sdl.pointerEvents();
    // Five events went in and four came out, since the lift of the unknown finger adds nothing.
    ASSERT_EQ(ev.size(), 4u);
    // SDL's large finger ids are replaced by small ones, handed out from 1 in order of touch.
    EXPECT_EQ(ev[0].id, 1);
    EXPECT_EQ(ev[0].phase, PointerEvent::Phase::Down);
    // x is 0.25 * 800 = 200; y is flipped, (1 - 0.75) * 400 = 100.
    EXPECT_EQ(ev[0].position, Vec2(200, 100)); // origin at the bottom left
    EXPECT_EQ(ev[1].id, 2);
    EXPECT_EQ(ev[2].id, 1);
    EXPECT_EQ(ev[2].phase, PointerEvent::Phase::Move);
    EXPECT_EQ(ev[3].id, 2);
    EXPECT_EQ(ev[3].phase, PointerEvent::Phase::Up);

    // A lifted finger's id is free for the next finger; the held one keeps its own.
    sdl.clearPointerEvents();
    sdl.handle(fingerEvent(SDL_FINGERDOWN, 1003, 0.5f, 0.5f), in);
    ASSERT_EQ(sdl.pointerEvents().size(), 1u);
    EXPECT_EQ(sdl.pointerEvents()[0].id, 2);

    // Focus lost: every finger still down is cancelled.
    sdl.clearPointerEvents();
    sdl.releaseAll(in);
    // Fingers 1001 and 1003 are the two still down; 1002 was lifted earlier and must not be
    // cancelled again.
    ASSERT_EQ(sdl.pointerEvents().size(), 2u);
    EXPECT_EQ(sdl.pointerEvents()[0].phase, PointerEvent::Phase::Cancel);
    EXPECT_EQ(sdl.pointerEvents()[1].phase, PointerEvent::Phase::Cancel);
}

TEST(SdlInput, TheMouseIsPointerZeroInDrawablePixels)
{
    SdlInput sdl;
    Input in;
    sdl.setScreen(1600, 800, 800, 400); // a high-density screen: 2 pixels a window unit
    sdl.handle(mouseButton(true, 100, 50), in);
    sdl.handle(mouseButton(true, 100, 50, SDL_TOUCH_MOUSEID), in); // SDL's copy of a touch: dropped
    sdl.handle(mouseButton(false, 100, 50), in);
    auto ev = sdl.pointerEvents();
    ASSERT_EQ(ev.size(), 2u);
    EXPECT_EQ(ev[0].id, kMousePointerId);
    // The position is the middle of the window unit, scaled by 2: x is 100.5 * 2 = 201, and y is
    // 800 - 50.5 * 2 = 699 after the flip to a bottom origin.
    EXPECT_EQ(ev[0].position, Vec2(201, 699));
    EXPECT_EQ(ev[1].phase, PointerEvent::Phase::Up);
    EXPECT_EQ(in.pointerPosition(), Vec2(201, 699));
}

TEST(SdlInput, FocusLossReleasesHeldKeys)
{
    SdlInput sdl;
    Input in;
    sdl.handle(keyEvent(SDLK_d, true), in);
    sdl.handle(keyEvent(SDLK_SPACE, true), in);
    sdl.releaseAll(in);
    EXPECT_FALSE(in.keyHeld(Input::Key::Right));
    EXPECT_FALSE(in.getButton("Jump"));
    // The key's own release later changes nothing.
    sdl.handle(keyEvent(SDLK_d, false), in);
    EXPECT_FALSE(in.keyHeld(Input::Key::Right));
}

} // namespace

namespace {

// Leaves the repeat flag at zero, so each down event made here counts as a fresh press.
SDL_Event keyboardEvent(SDL_Keycode key, bool down)
{
    SDL_Event e{};
    e.type = down ? SDL_KEYDOWN : SDL_KEYUP;
    e.key.keysym.sym = key;
    return e;
}

// A key code drives one action at a time. Giving A to Jump therefore empties Left's second slot,
// where 0 means no key, while the arrow in the first slot stays.
TEST(SdlInput, ABoundKeyLeavesItsOldActionAndMenuKeysStayFixed)
{
    Input in;
    in.setKeyBinding(Input::Key::Jump, 0, SDLK_a);
    EXPECT_EQ(in.keyForCode(SDLK_a), Input::Key::Jump);
    EXPECT_EQ(in.keyBinding(Input::Key::Left, 1), 0) << "A no longer steers left";
    EXPECT_EQ(in.keyBinding(Input::Key::Left, 0), int(SDLK_LEFT));
    // These three calls are refused: Escape and Return cannot move to another action, and the
    // Escape action cannot take a new key. Jump keeps A from the first call.
    in.setKeyBinding(Input::Key::Jump, 0, SDLK_ESCAPE);
    in.setKeyBinding(Input::Key::Escape, 0, SDLK_q);
    in.setKeyBinding(Input::Key::Left, 0, SDLK_RETURN);
    EXPECT_EQ(in.keyForCode(SDLK_ESCAPE), Input::Key::Escape);
    EXPECT_EQ(in.keyForCode(SDLK_RETURN), Input::Key::Submit);
    EXPECT_EQ(in.keyForCode(SDLK_q), Input::Key::Count);
    EXPECT_EQ(in.keyForCode(SDLK_a), Input::Key::Jump) << "refused bindings change nothing";
    in.resetKeyBindings();
    EXPECT_EQ(in.keyForCode(SDLK_a), Input::Key::Left);
}

TEST(SdlInput, AKeyHeldWhileItsBindingChangesLetsGoOfWhatItPressed)
{
    Input in;
    SdlInput sdl;
    in.beginFrame();
    sdl.handle(keyboardEvent(SDLK_SPACE, true), in);
    // keyCodeDown gives the raw code of a key pressed in this frame, bound or not, and returns to
    // 0 at the next beginFrame.
    EXPECT_EQ(in.keyCodeDown(), int(SDLK_SPACE));
    EXPECT_TRUE(in.keyHeld(Input::Key::Jump));
    in.setKeyBinding(Input::Key::Left, 0, SDLK_SPACE); // rebound while held
    in.beginFrame();
    EXPECT_EQ(in.keyCodeDown(), 0);
    // Space now means Left, but its release has to end the Jump it started. Looking up the new
    // binding here would leave Jump held.
    sdl.handle(keyboardEvent(SDLK_SPACE, false), in);
    EXPECT_FALSE(in.keyHeld(Input::Key::Jump)) << "the jump is let go, not stuck";
    EXPECT_FALSE(in.keyHeld(Input::Key::Left));
    sdl.handle(keyboardEvent(SDLK_SPACE, true), in);
    EXPECT_TRUE(in.keyHeld(Input::Key::Left)) << "the next press drives the new action";
}

} // namespace
