/*
 * Each SDL event goes through handle(), which updates the held keys, mouse button, finger slots or
 * open controllers, writes key and pointer state into the Input it is given, and queues pointer
 * events that stay until clearPointerEvents(). Controller sticks and buttons are not taken from
 * events: updatePads() polls them and folds all open pads into one state. releaseAll() ends
 * whatever keys, fingers and mouse still hold. setScreen() has to come before pointer events,
 * because positions are scaled by its sizes and these start at 1 by 1.
 */
#include "engine/input/SdlInput.h"

#include <algorithm>
#include <cmath>

namespace eng {

namespace {
// Source tag that setPhysicalKey() passes to Input::setKey(); updatePads() passes
// Input::kPadSource instead.
constexpr int kKeyboardSource = 0;
}

SdlInput::SdlInput()
{
    keysDown_.reserve(16);
    pointers_.reserve(64);
}

SdlInput::~SdlInput()
{
    // Each Pad owns one reference from SDL_GameControllerOpen, given back here or when the pad is
    // removed, so SDL's controller subsystem must still be running now.
    for (Pad& p : pads_)
        SDL_GameControllerClose(p.controller);
}

void SdlInput::setScreen(int drawableW, int drawableH, int windowW, int windowH)
{
    // Sizes of 0 or less become 1, which keeps fromWindow() from dividing by zero.
    drawableW_ = std::max(1, drawableW);
    drawableH_ = std::max(1, drawableH);
    windowW_ = std::max(1, windowW);
    windowH_ = std::max(1, windowH);
}

Input::Key SdlInput::keyFor(SDL_Keycode key)
{
    // Built on the first call and never rebound, so the answer ignores the bindings of the Input
    // used for events.
    static const Input defaults;
    return defaults.keyForCode(int(key));
}

// Counts physical keys per logical key, so the logical key is released only with the last of them:
// with two keys bound to Left, pressing both gives 2, releasing one gives 1 and Left stays down,
// releasing the other gives 0.
void SdlInput::setPhysicalKey(SDL_Keycode key, bool down, Input& input)
{
    auto it =
        std::find_if(keysDown_.begin(), keysDown_.end(), [&](const HeldKey& h) { return h.code == key; });
    const bool wasDown = it != keysDown_.end();
    // A second press, or a release of a key that is not in keysDown_, changes nothing, so the
    // counts cannot drift or fall below 0.
    if (down == wasDown)
        return;
    if (down)
        input.noteKeyCodeDown(int(key));
    // A key lets go of the logical key it pressed, even when the bindings changed meanwhile.
    const Input::Key k = wasDown ? it->logical : input.keyForCode(int(key));
    // Count would index past the end of keyCount_. An unbound key is therefore never stored, and
    // its release stops here too.
    if (k == Input::Key::Count)
        return;
    int& count = keyCount_[size_t(k)];
    if (down) {
        keysDown_.push_back(HeldKey{key, k});
        ++count;
    } else {
        // This invalidates `it`, which is why the logical key was copied into k beforehand.
        keysDown_.erase(it);
        --count;
    }
    input.setKey(k, count > 0, kKeyboardSource);
}

// Scales window units to drawable pixels and flips y so that it grows upwards; the 0.5 aims at the
// middle of the unit. With an 800x600 window and a 1600x1200 drawable, (0, 0) becomes (1, 1199).
Vec2 SdlInput::fromWindow(int x, int y) const
{
    float sx = float(drawableW_) / float(windowW_), sy = float(drawableH_) / float(windowH_);
    return Vec2((float(x) + 0.5f) * sx, float(drawableH_) - (float(y) + 0.5f) * sy);
}

Vec2 SdlInput::fromTouch(float nx, float ny) const
{
    // SDL gives touches as fractions with y downwards: ny 0.25 on a drawable 1200 high becomes
    // 900.
    return Vec2(std::clamp(nx, 0.0f, 1.0f) * float(drawableW_),
                (1.0f - std::clamp(ny, 0.0f, 1.0f)) * float(drawableH_));
}

// Maps SDL's arbitrary finger ids to small slots that stay fixed while the finger is down. Only a
// press passes create = true, so a finger whose slot releaseAll() freed is ignored until it
// touches again.
int SdlInput::fingerSlot(SDL_FingerID finger, bool create)
{
    // The used flag must be tested too, because a freed slot keeps its old finger id.
    for (int i = 0; i < kMaxFingers; ++i)
        if (fingerUsed_[size_t(i)] && fingers_[size_t(i)] == finger)
            return i;
    if (!create)
        return -1;
    for (int i = 0; i < kMaxFingers; ++i)
        if (!fingerUsed_[size_t(i)]) {
            fingerUsed_[size_t(i)] = true;
            fingers_[size_t(i)] = finger;
            return i;
        }
    return -1; // more fingers than we follow: ignored
}

void SdlInput::addPointer(int id, PointerEvent::Phase phase, Vec2 position, Input& input)
{
    input.setPointer(position);
    pointers_.push_back(PointerEvent{id, phase, position});
}

bool SdlInput::handle(const SDL_Event& e, Input& input)
{
    switch (e.type) {
    case SDL_KEYDOWN:
        if (!e.key.repeat)
            setPhysicalKey(e.key.keysym.sym, true, input);
        return true;
    case SDL_KEYUP:
        setPhysicalKey(e.key.keysym.sym, false, input);
        return true;

    case SDL_MOUSEBUTTONDOWN:
    case SDL_MOUSEBUTTONUP: {
        // Touch arrives as finger events; SDL's mouse copies of them are dropped.
        if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT)
            return true;
        bool down = e.type == SDL_MOUSEBUTTONDOWN;
        // Also swallows the real button release that follows a releaseAll(), so no Up comes after
        // the Cancel.
        if (down == mouseDown_)
            return true;
        mouseDown_ = down;
        addPointer(kMousePointerId, down ? PointerEvent::Phase::Down : PointerEvent::Phase::Up,
                   fromWindow(e.button.x, e.button.y), input);
        return true;
    }
    case SDL_MOUSEMOTION:
        if (e.motion.which == SDL_TOUCH_MOUSEID)
            return true;
        // Without the button held, motion moves the pointer position but queues no event.
        if (mouseDown_)
            addPointer(kMousePointerId, PointerEvent::Phase::Move, fromWindow(e.motion.x, e.motion.y), input);
        else
            input.setPointer(fromWindow(e.motion.x, e.motion.y));
        return true;

    case SDL_FINGERDOWN: {
        // Pointer ids are slot + 1, the same numbering releaseAll() uses for its cancels.
        int slot = fingerSlot(e.tfinger.fingerId, true);
        if (slot >= 0)
            addPointer(slot + 1, PointerEvent::Phase::Down, fromTouch(e.tfinger.x, e.tfinger.y), input);
        return true;
    }
    case SDL_FINGERMOTION: {
        int slot = fingerSlot(e.tfinger.fingerId, false);
        if (slot >= 0)
            addPointer(slot + 1, PointerEvent::Phase::Move, fromTouch(e.tfinger.x, e.tfinger.y), input);
        return true;
    }
    case SDL_FINGERUP: {
        int slot = fingerSlot(e.tfinger.fingerId, false);
        if (slot >= 0) {
            addPointer(slot + 1, PointerEvent::Phase::Up, fromTouch(e.tfinger.x, e.tfinger.y), input);
            // Freed only after the Up is queued; the next finger may then take the same id.
            fingerUsed_[size_t(slot)] = false;
        }
        return true;
    }

    case SDL_CONTROLLERDEVICEADDED: {
        // For this event `which` is a device index, while for the removal event it is an instance
        // id; that is why pads are stored under the instance id.
        if (!SDL_IsGameController(e.cdevice.which))
            return true;
        SDL_GameController* c = SDL_GameControllerOpen(e.cdevice.which);
        if (!c)
            return true;
        SDL_JoystickID id = SDL_JoystickInstanceID(SDL_GameControllerGetJoystick(c));
        for (const Pad& p : pads_)
            if (p.id == id) { // already open (SDL announces pads present at start too)
                // SDL counts opens of the same device, so this drops just the extra reference and
                // the stored pad stays open.
                SDL_GameControllerClose(c);
                return true;
            }
        pads_.push_back(Pad{c, id});
        return true;
    }
    case SDL_CONTROLLERDEVICEREMOVED:
        for (auto it = pads_.begin(); it != pads_.end(); ++it)
            if (it->id == e.cdevice.which) {
                SDL_GameControllerClose(it->controller);
                pads_.erase(it);
                break;
            }
        return true;
    default:
        return false;
    }
}

// The strongest direction of any pad wins and buttons are combined with "or". With no pads left it
// still writes a neutral state, which lets go of whatever an unplugged pad was holding.
void SdlInput::updatePads(Input& input)
{
    Vec2 best(0, 0);
    bool jump = false, back = false, start = false, submit = false;
    for (const Pad& p : pads_) {
        SDL_GameController* c = p.controller;
        // SDL's y axis grows downwards, hence the minus. The raw minimum -32768 lands just beyond
        // -1, which the clamp below corrects.
        Vec2 v(float(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTX)) / 32767.0f,
               -float(SDL_GameControllerGetAxis(c, SDL_CONTROLLER_AXIS_LEFTY)) / 32767.0f);
        v = glm::clamp(v, Vec2(-1), Vec2(1));
        // With a dead zone of 0.2, a lean of 0.6 reads (0.6 - 0.2) / 0.8 = 0.5. Corner leans
        // longer than 1 are capped at 1, and the dead zone branch also avoids dividing by a zero
        // length.
        float len = glm::length(v);
        // Radial dead zone, rescaled so a full lean still reads 1.
        v = len < kStickDeadZone ? Vec2(0)
                                 : v / len * std::min(1.0f, (len - kStickDeadZone) / (1 - kStickDeadZone));
        int dx = int(SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_RIGHT)) -
                 int(SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_LEFT));
        int dy = int(SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_UP)) -
                 int(SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_DPAD_DOWN));
        // The d-pad replaces the stick per axis; opposite buttons cancel to 0 and leave the
        // stick's value.
        if (dx != 0)
            v.x = float(dx);
        if (dy != 0)
            v.y = float(dy);
        if (glm::length(v) > glm::length(best))
            best = v;
        jump = jump || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_A);
        back = back || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_B) ||
               SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_BACK);
        start = start || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_START);
        // X and Y confirm like Enter where A would also jump (the tutorial's pages).
        submit = submit || SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_X) ||
                 SDL_GameControllerGetButton(c, SDL_CONTROLLER_BUTTON_Y);
    }
    input.setStick(best);
    input.setPadJump(jump);
    input.setPadBack(back);
    input.setKey(Input::Key::Pause, start, Input::kPadSource);
    input.setKey(Input::Key::Submit, submit, Input::kPadSource);
}

void SdlInput::releaseAll(Input& input)
{
    // Each call erases the entry it is given, which ends the loop.
    while (!keysDown_.empty())
        setPhysicalKey(keysDown_.back().code, false, input);
    for (int i = 0; i < kMaxFingers; ++i)
        if (fingerUsed_[size_t(i)]) {
            fingerUsed_[size_t(i)] = false;
            // Positions are not kept per finger, so the cancel carries the last pointer position.
            pointers_.push_back(PointerEvent{i + 1, PointerEvent::Phase::Cancel, input.pointerPosition()});
        }
    if (mouseDown_) {
        mouseDown_ = false;
        pointers_.push_back(
            PointerEvent{kMousePointerId, PointerEvent::Phase::Cancel, input.pointerPosition()});
    }
}

} // namespace eng
