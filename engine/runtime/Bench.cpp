#include "engine/runtime/Bench.h"

#include "engine/core/Scene.h"

#include <algorithm>
#include <cstdio>

namespace eng {

std::string formatFrameStats(const FrameStats& stats)
{
    if (stats.frames.empty())
        return {};
    std::string out =
        "frame phase      median ms    p99 ms   (" + std::to_string(stats.frames.size()) + " frames)\n";
    std::vector<float> v(stats.frames.size());
    auto row = [&](const char* name, auto pick) {
        for (size_t i = 0; i < stats.frames.size(); ++i)
            v[i] = pick(stats.frames[i]);
        std::sort(v.begin(), v.end());
        float median = v[v.size() / 2];
        float p99 = v[std::min(v.size() - 1, size_t(double(v.size()) * 0.99))];
        char line[128];
        std::snprintf(line, sizeof line, "%-14s %10.4f %10.4f\n", name, double(median), double(p99));
        out += line;
    };
    for (int p = 0; p < FrameStats::Count; ++p)
        row(framePhaseName(FrameStats::phaseAt(p)), [p](const auto& f) { return f[size_t(p)]; });
    row("total", [](const auto& f) {
        float t = 0;
        for (float x : f)
            t += x;
        return t;
    });
    return out;
}

} // namespace eng
