#pragma once
// Pointer events from the mouse and from touch (several fingers at once), as the window delivers
// them between frames (FramePhase::Events). The UI module puts a PointerListener on the scene as a
// service; the window sends it each frame's events in the order they happened.
#include "engine/core/Math.h"

#include <span>

namespace eng {

struct PointerEvent {
    enum class Phase { Down, Move, Up, Cancel };
    // 0 is the mouse (left button); touch fingers are 1, 2, ... while they stay on the screen
    // (an id is reused once its finger is lifted).
    int id = 0;
    Phase phase = Phase::Move;
    // Screen pixels, origin at the bottom left.
    Vec2 position{0, 0};
};

inline constexpr int kMousePointerId = 0;

class PointerListener {
public:
    virtual ~PointerListener() = default;
    // Called between frames with the events since the last call; the span lives only for the call.
    virtual void onPointerEvents(std::span<const PointerEvent> events) = 0;
};

} // namespace eng
