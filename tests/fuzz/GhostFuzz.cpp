// The ghost file (ghost.bin, ghost-run.bin): any bytes are a track or its one-line reason, and a track
// that reads writes back to the same bytes and samples inside its length.
#include "game/run/GhostTrack.h"

#include <cstdlib>
#include <string>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    game::GhostTrack track;
    std::string why;
    if (!game::decodeGhostTrack(bytes, track, why)) {
        if (why.empty() || why.find('\n') != std::string::npos || !track.poses.empty())
            std::abort();
        return 0;
    }
    if (game::encodeGhostTrack(track) != bytes)
        std::abort();
    eng::Vec2 at;
    uint16_t sprite = 0;
    bool mirrored = false;
    if (!track.poses.empty() &&
        (!track.sample(track.length() * 0.5f, at, sprite, mirrored) || sprite >= track.sprites.size()))
        std::abort();
    return 0;
}
