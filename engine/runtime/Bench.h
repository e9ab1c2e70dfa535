#pragma once
// --bench: median and 99th percentile of each frame phase's CPU time.
#include <string>

namespace eng {

struct FrameStats;

// A readable table of the collected frames; empty when none were collected.
std::string formatFrameStats(const FrameStats& stats);

} // namespace eng
