#include "engine/core/FramePhase.h"

#include <cstddef>
#include <iterator>

namespace eng {

const char* framePhaseName(FramePhase phase)
{
    static const char* names[] = {"events",   "time",    "start", "physics",      "update",
                                  "routines", "animate", "late",  "end-of-frame", "draw"};
    const auto i = size_t(phase);
    return i < std::size(names) ? names[i] : "?";
}

} // namespace eng
