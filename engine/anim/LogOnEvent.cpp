/*
 * Logs an info line prefixed with the owning object's path.
 */
#include "engine/anim/LogOnEvent.h"

#include "engine/core/Log.h"

namespace eng {

void LogOnEvent::Say(const std::string& line)
{
    Log::info(object().path() + ": " + line);
}

} // namespace eng
