/*
 * Gathers comment lines and frame-numbered actions in memory, joins them into one script text with
 * the comments first, and writes that text to a file.
 */
#include "ScriptRecorder.h"

#include <cassert>
#include <charconv>
#include <fstream>

namespace routesolver {

std::string scriptNumber(float v)
{
    char buf[32];
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
    (void)ec;
    // to_chars adds no terminating zero, so end gives the length; 32 chars hold any float in this
    // form.
    return std::string(buf, end);
}

void ScriptRecorder::comment(const std::string& text)
{
    comments_.push_back("# " + text);
}

void ScriptRecorder::add(long long frame, const std::string& action)
{
    assert(frame >= 1 && (lines_.empty() || frame >= lines_.back().frame));
    lines_.push_back({frame, action});
}

std::string ScriptRecorder::text() const
{
    std::string out;
    for (const std::string& c : comments_)
        out += c + "\n";
    for (const Line& l : lines_)
        out += std::to_string(l.frame) + " " + l.action + "\n";
    return out;
}

bool ScriptRecorder::write(const std::string& file, std::string& error) const
{
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    if (out)
        out << text();
    // Flushed before the test, so a write that fails late, as on a full disk, is reported too.
    out.flush();
    if (!out) {
        error = file + ": cannot write the route script";
        return false;
    }
    return true;
}

} // namespace routesolver
