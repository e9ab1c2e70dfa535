#pragma once
// Writes a line to the debug log when called: lets an animation event, a UI control or an input
// script show in the log that it ran, with no code of its own.
#include "engine/core/Describe.h"

#include <string>

namespace eng {

class LogOnEvent : public Component {
    EMBER_COMPONENT(LogOnEvent)
public:
    // Logs "<object path>: <line>" as an info line.
    void Say(const std::string& line);

    static void describe(TypeBuilder<LogOnEvent>& t) { t.method("Say", &LogOnEvent::Say); }
};

} // namespace eng
