#include "engine/core/Log.h"

#include <cstdio>

namespace eng {
namespace {

Log::Sink& sink()
{
    static Log::Sink s;
    return s;
}

LogLevel& minLevel()
{
    static LogLevel level = LogLevel::Info;
    return level;
}

const char* prefix(LogLevel level)
{
    switch (level) {
    case LogLevel::Info: return "";
    case LogLevel::Warning: return "warning: ";
    case LogLevel::Error: return "error: ";
    }
    return "";
}

} // namespace

void Log::write(LogLevel level, std::string_view line)
{
    if (int(level) < int(minLevel()))
        return;
    if (sink()) {
        sink()(level, line);
        return;
    }
    std::fprintf(stderr, "%s%.*s\n", prefix(level), int(line.size()), line.data());
}

Log::Sink Log::setSink(Sink s)
{
    Sink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

void Log::setMinLevel(LogLevel level) { minLevel() = level; }

LogCapture::LogCapture()
{
    previous_ = Log::setSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture() { Log::setSink(std::move(previous_)); }

bool LogCapture::contains(std::string_view text) const { return count(text) > 0; }

int LogCapture::count(std::string_view text) const
{
    int n = 0;
    for (const Line& l : lines_)
        if (l.text.find(text) != std::string::npos)
            ++n;
    return n;
}

} // namespace eng
