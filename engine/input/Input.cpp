/*
 * Merges the held states of several sources into per-frame key edges and two axes, and keeps the
 * table from key codes to logical keys. setKey() records the edges, update() then moves the
 * key-driven axes, and the axis getters weigh those against the stick. beginFrame() has to come
 * before a frame's setKey() calls, because it wipes the edges.
 */
#include "engine/input/Input.h"

#include <SDL_keyboard.h>
#include <SDL_keycode.h>
#include <cmath>

namespace eng {

std::array<std::array<int, Input::kBindingsPerKey>, size_t(Input::Key::Count)> Input::defaultBindings()
{
    std::array<std::array<int, kBindingsPerKey>, size_t(Key::Count)> b{};
    b[size_t(Key::Left)] = {SDLK_LEFT, SDLK_a};
    b[size_t(Key::Right)] = {SDLK_RIGHT, SDLK_d};
    b[size_t(Key::Up)] = {SDLK_UP, SDLK_w};
    b[size_t(Key::Down)] = {SDLK_DOWN, SDLK_s};
    b[size_t(Key::Jump)] = {SDLK_SPACE, 0};
    b[size_t(Key::Pause)] = {SDLK_p, 0};
    return b;
}

int Input::defaultKeyBinding(Key k, int slot)
{
    static const auto defaults = defaultBindings();
    if (size_t(k) >= size_t(Key::Count) || slot < 0 || slot >= kBindingsPerKey)
        return 0;
    return defaults[size_t(k)][size_t(slot)];
}

void Input::resetKeyBindings()
{
    bindings_ = defaultBindings();
}

int Input::keyBinding(Key k, int slot) const
{
    if (size_t(k) >= size_t(Key::Count) || slot < 0 || slot >= kBindingsPerKey)
        return 0;
    return bindings_[size_t(k)][size_t(slot)];
}

void Input::setKeyBinding(Key k, int slot, int keyCode)
{
    if (!isRemappable(k) || slot < 0 || slot >= kBindingsPerKey)
        return;
    // keyForCode() answers these codes before it looks at the table, so a binding to one would
    // never take effect.
    if (keyCode == SDLK_ESCAPE || keyCode == SDLK_AC_BACK || keyCode == SDLK_RETURN ||
        keyCode == SDLK_KP_ENTER)
        return;
    // Runs before the write below, so a code already in this slot is cleared and put back. Code 0
    // skips the search and just empties the slot.
    if (keyCode != 0)
        for (auto& key : bindings_)
            for (int& code : key)
                if (code == keyCode)
                    code = 0;
    bindings_[size_t(k)][size_t(slot)] = keyCode;
}

Input::Key Input::keyForCode(int keyCode) const
{
    switch (keyCode) {
    case SDLK_ESCAPE:
    case SDLK_AC_BACK:
        return Key::Escape;
    case SDLK_RETURN:
    case SDLK_KP_ENTER:
        return Key::Submit;
    default:
        break;
    }
    // 0 marks an empty slot; without this check it would match the first free one, by default
    // Jump's second.
    if (keyCode == 0)
        return Key::Count;
    for (size_t k = 0; k < bindings_.size(); ++k)
        for (int code : bindings_[k])
            if (code == keyCode)
                return Key(k);
    return Key::Count;
}

std::string Input::keyName(int keyCode)
{
    return keyCode == 0 ? std::string() : std::string(SDL_GetKeyName(SDL_Keycode(keyCode)));
}

void Input::beginFrame()
{
    keyCodeDown_ = 0;
    down_.fill(false);
    up_.fill(false);
}

void Input::setKey(Key k, bool held, int source)
{
    auto& s = sources_[size_t(k)];
    if (source < 0 || source >= kSources)
        source = 0;
    s[size_t(source)] = held;
    bool now = false;
    for (bool b : s)
        now = now || b;
    bool& was = held_[size_t(k)];
    // A second source pressing a held key makes no new edge, and the key goes up only when its
    // last source lets go. A press and release within one frame set both edges.
    if (now && !was)
        down_[size_t(k)] = true;
    if (!now && was)
        up_[size_t(k)] = true;
    was = now;
}

void Input::releaseAll()
{
    // Going through setKey() gives each held key its up edge. The smoothed axes are not zeroed
    // here; later update() calls bring them back.
    for (size_t k = 0; k < size_t(Key::Count); ++k)
        for (int s = 0; s < kSources; ++s)
            setKey(Key(k), false, s);
    stick_ = Vec2(0);
}

float Input::keyAxis(Key negative, Key positive) const
{
    return float(int(keyHeld(positive)) - int(keyHeld(negative)));
}

// At speed 3 and dt 0.02 the step is 0.06, so 0.5 heading for -1 snaps to 0 and returns -0.06 in
// the same call.
float Input::smooth(float value, float target, float dt)
{
    // Reversing snaps to 0 first, then climbs toward the new side.
    if (target != 0 && value != 0 && (target > 0) != (value > 0))
        value = 0;
    float step = kKeyAxisSpeed * dt;
    // Landing exactly on the target keeps the value from overshooting and swinging around it.
    if (std::fabs(target - value) <= step)
        return target;
    return value + (target > value ? step : -step);
}

void Input::update(float realSeconds)
{
    horizontal_ = smooth(horizontal_, keyAxis(Key::Left, Key::Right), realSeconds);
    vertical_ = smooth(vertical_, keyAxis(Key::Down, Key::Up), realSeconds);
}

float Input::getAxis(std::string_view name) const
{
    if (name == "Horizontal")
        return std::fabs(stick_.x) > std::fabs(horizontal_) ? stick_.x : horizontal_;
    if (name == "Vertical")
        return std::fabs(stick_.y) > std::fabs(vertical_) ? stick_.y : vertical_;
    return 0;
}

float Input::getAxisRaw(std::string_view name) const
{
    if (name == "Horizontal") {
        float k = keyAxis(Key::Left, Key::Right);
        // Opposite keys held together cancel to 0, which lets the stick through.
        return k != 0 ? k : stick_.x;
    }
    if (name == "Vertical") {
        float k = keyAxis(Key::Down, Key::Up);
        return k != 0 ? k : stick_.y;
    }
    return 0;
}

bool Input::getButton(std::string_view name) const
{
    return name == "Jump" && keyHeld(Key::Jump);
}
bool Input::getButtonDown(std::string_view name) const
{
    return name == "Jump" && keyDown(Key::Jump);
}
bool Input::getButtonUp(std::string_view name) const
{
    return name == "Jump" && keyUp(Key::Jump);
}

} // namespace eng
