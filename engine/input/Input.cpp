#include "engine/input/Input.h"

#include <cmath>

namespace eng {

void Input::beginFrame()
{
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
    if (now && !was)
        down_[size_t(k)] = true;
    if (!now && was)
        up_[size_t(k)] = true;
    was = now;
}

void Input::releaseAll()
{
    for (size_t k = 0; k < size_t(Key::Count); ++k)
        for (int s = 0; s < kSources; ++s)
            setKey(Key(k), false, s);
    stick_ = Vec2(0);
}

float Input::keyAxis(Key negative, Key positive) const
{
    return float(int(keyHeld(positive)) - int(keyHeld(negative)));
}

float Input::smooth(float value, float target, float dt)
{
    // Reversing snaps to 0 first, then climbs toward the new side.
    if (target != 0 && value != 0 && (target > 0) != (value > 0))
        value = 0;
    float step = kKeyAxisSpeed * dt;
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
