/*
 * Sends each log line that passes the minimum level to one destination: the installed sink if
 * there is one, otherwise stderr, plus SDL's log on some platforms. Sink and level are
 * process-wide state behind accessor functions. LogCapture swaps in its own sink and puts the
 * former one back when destroyed, so nested captures must end in reverse order.
 */
#include "engine/core/Log.h"

#include <SDL_log.h>
#include <cstdio>

namespace eng {
namespace {

// A function-local static exists by its first use, even when a line is logged while other globals
// are still being initialised.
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
    case LogLevel::Info:
        return "";
    case LogLevel::Warning:
        return "warning: ";
    case LogLevel::Error:
        return "error: ";
    }
    return "";
}

SDL_LogPriority priorityOf(LogLevel level)
{
    switch (level) {
    case LogLevel::Info:
        return SDL_LOG_PRIORITY_INFO;
    case LogLevel::Warning:
        return SDL_LOG_PRIORITY_WARN;
    case LogLevel::Error:
        return SDL_LOG_PRIORITY_ERROR;
    }
    return SDL_LOG_PRIORITY_INFO;
}

// Whether SDL's log shows lines somewhere stderr does not reach (Android's system log). On desktop
// SDL writes its log to stderr itself, so the line is written there once.
constexpr bool kSdlLogIsSeparate =
#if defined(__ANDROID__) || defined(__IPHONEOS__) || defined(_WIN32)
    true;
#else
    false;
#endif

} // namespace

void Log::write(LogLevel level, std::string_view line)
{
    if (int(level) < int(minLevel()))
        return;
    if (sink()) {
        sink()(level, line);
        return;
    }
    // A string_view need not end in a null character, hence the explicit length.
    std::fprintf(stderr, "%s%.*s\n", prefix(level), int(line.size()), line.data());
    if (kSdlLogIsSeparate)
        SDL_LogMessage(SDL_LOG_CATEGORY_APPLICATION, priorityOf(level), "%.*s", int(line.size()),
                       line.data());
}

Log::Sink Log::setSink(Sink s)
{
    // A moved-from std::function has an unspecified state, so the next line must assign it.
    Sink old = std::move(sink());
    sink() = std::move(s);
    return old;
}

void Log::setMinLevel(LogLevel level)
{
    minLevel() = level;
}

LogCapture::LogCapture()
{
    // The sink holds this object's address, which is why captures cannot be copied.
    previous_ = Log::setSink([this](LogLevel level, std::string_view text) {
        lines_.push_back({level, std::string(text)});
    });
}

LogCapture::~LogCapture()
{
    Log::setSink(std::move(previous_));
}

bool LogCapture::contains(std::string_view text) const
{
    return count(text) > 0;
}

// Counts lines, not occurrences: "a" in the line "aa" counts once.
int LogCapture::count(std::string_view text) const
{
    int n = 0;
    for (const Line& l : lines_)
        if (l.text.find(text) != std::string::npos)
            ++n;
    return n;
}

} // namespace eng
