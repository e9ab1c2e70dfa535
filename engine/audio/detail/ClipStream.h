#pragma once
// Reads a long clip's samples piece by piece (music), so only a few buffers of it are in memory.
#include <cstdint>

namespace eng::detail {

class ClipStream {
public:
    virtual ~ClipStream() = default;
    // Back to the first sample; false when the source cannot be read any more.
    virtual bool rewind() = 0;
    // Up to `frames` frames of interleaved 16-bit samples into `out`; the number read, 0 at the end.
    // Allocates nothing.
    virtual int read(int16_t* out, int frames) = 0;
};

} // namespace eng::detail
