#pragma once
// The route solver's plain records: where the hero stands, what it does, where it lands. They are
// trivially copyable so workers can pass them through pipes as they are. Positions are world units
// (the hero's pivot, at its feet).
#include <cstdint>
#include <string>

namespace routesolver {

// The collider under the hero's feet, named by its world box rounded to 1/100 unit, so the same
// platform gets the same key in every process.
struct Support {
    int32_t minX = 0, minY = 0, maxX = 0, maxY = 0; // hundredths of a unit
    bool operator==(const Support&) const = default;
};

// A place where the hero rests on the ground.
struct Spot {
    float x = 0, y = 0;
    int32_t room = -1; // -1: in no room
    Support support;
};

// One thing the hero does from rest. Walks hold a direction for `amount` frames (letting go as soon as
// the ground is lost); jumps hold "Jump" until the charge reaches level `amount` and release it with
// the direction held (dir 0: straight).
struct Action {
    enum class Kind : int8_t { Walk, Jump };
    Kind kind = Kind::Jump;
    int8_t dir = 0;     // -1 left, 0 straight, +1 right
    int16_t amount = 5; // walk: frames; jump: charge level
    bool operator==(const Action&) const = default;
};

// What an action led to.
struct Landing {
    enum class Result : int8_t { Rested, Lost, Dead };
    Result result = Result::Lost; // Lost: fell out of the world or never came to rest
    Spot spot;                    // where the hero rests (Rested)
    bool hard = false;            // a hard landing happened on the way (a counted fail)
    int32_t frames = 0;           // frames from the action's first input to rest
};

// "jump right level 17", "walk left 12 frames".
std::string describeAction(const Action& a);

} // namespace routesolver
