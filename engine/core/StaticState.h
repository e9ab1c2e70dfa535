#pragma once
// The registry of class-wide flags: static members that live for the process (one value per run).
// Each owner registers a reset function once; tests put every flag back with resetAll().
#include <functional>

namespace eng {

class StaticState {
public:
    // Registers a reset; returns true so it can initialise a static: `static bool r = StaticState::add(...)`.
    static bool add(std::function<void()> reset);
    static void resetAll();
};

} // namespace eng
