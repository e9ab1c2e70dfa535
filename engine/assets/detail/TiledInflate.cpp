#include "engine/assets/detail/TiledInflate.h"

#include <zlib.h>

namespace eng::detail {

bool inflateTileData(const std::vector<uint8_t>& packed, size_t size, std::vector<uint8_t>& out,
                     std::string& why)
{
    out.assign(size, 0);
    z_stream z{};
    // 15 + 32: the largest window, and a zlib or a gzip header told apart by zlib itself.
    if (inflateInit2(&z, 15 + 32) != Z_OK) {
        why = "zlib could not start";
        return false;
    }
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = uInt(packed.size());
    z.next_out = out.data();
    z.avail_out = uInt(size);
    int rc = inflate(&z, Z_FINISH);
    if (rc != Z_STREAM_END && rc != Z_DATA_ERROR && z.avail_out == 0) {
        // The layer is full but the stream goes on: one spare byte tells "more cells than the layer
        // holds" from "exactly the layer, only the trailer left".
        uint8_t spare = 0;
        z.next_out = &spare;
        z.avail_out = 1;
        rc = inflate(&z, Z_FINISH);
    }
    const size_t got = size_t(z.total_out);
    inflateEnd(&z);
    if (got > size) {
        why = "more than the layer's " + std::to_string(size / 4) + " cells";
        return false;
    }
    if (rc != Z_STREAM_END) {
        why = rc == Z_DATA_ERROR ? "damaged stream" : "the stream ends early";
        return false;
    }
    if (got != size) {
        why = std::to_string(got / 4) + " cells, expected " + std::to_string(size / 4);
        return false;
    }
    return true;
}

} // namespace eng::detail
