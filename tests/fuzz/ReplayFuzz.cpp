// Recordings (--replay FILE): any text is a recording or its one-line error, and one that loads gives
// a frame time for every frame it plays.
#include "engine/core/Log.h"
#include "engine/runtime/Replay.h"

#include <cmath>
#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    static const bool quiet = [] {
        eng::Log::setSink([](eng::LogLevel, std::string_view) {});
        return true;
    }();
    (void)quiet;
    const std::string text(reinterpret_cast<const char*>(data), size);
    eng::ReplayPlayer player;
    std::string error;
    if (!player.parse(text, "fuzz.replay", error)) {
        if (error.empty() || error.find('\n') != std::string::npos)
            std::abort();
        return 0;
    }
    if (player.lastFrame() < 1)
        std::abort();
    for (long long frame : {1LL, player.lastFrame()}) {
        const float dt = player.frameTime(frame);
        if (!(dt > 0) || dt > 1)
            std::abort();
    }
    return 0;
}
