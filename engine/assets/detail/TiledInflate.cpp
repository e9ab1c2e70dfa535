#include "engine/assets/detail/TiledInflate.h"

#include <zlib.h>

#include <array>

namespace eng::detail {

bool inflateTileData(const std::vector<uint8_t>& packed, size_t size, std::vector<uint8_t>& out,
                     std::string& why)
{
    out.clear();
    z_stream z{};
    // 15 + 32: the largest window, and a zlib or a gzip header told apart by zlib itself.
    if (inflateInit2(&z, 15 + 32) != Z_OK) {
        why = "zlib could not start";
        return false;
    }
    z.next_in = const_cast<Bytef*>(packed.data());
    z.avail_in = uInt(packed.size());
    // The output grows with what the stream really holds, never past one chunk beyond the layer: a
    // small file that claims a huge map costs no more than its own data.
    std::array<uint8_t, 64 * 1024> chunk;
    int rc = Z_OK;
    while (rc == Z_OK && out.size() <= size) {
        z.next_out = chunk.data();
        z.avail_out = uInt(chunk.size());
        rc = inflate(&z, Z_NO_FLUSH);
        out.insert(out.end(), chunk.data(), chunk.data() + (chunk.size() - z.avail_out));
        if (rc == Z_BUF_ERROR && z.avail_in == 0)
            break; // the input ran out before the stream's end
    }
    inflateEnd(&z);
    if (out.size() > size) {
        why = "more than the layer's " + std::to_string(size / 4) + " cells";
        return false;
    }
    if (rc != Z_STREAM_END) {
        why = rc == Z_DATA_ERROR ? "damaged stream" : "the stream ends early";
        return false;
    }
    if (out.size() != size) {
        why = std::to_string(out.size() / 4) + " cells, expected " + std::to_string(size / 4);
        return false;
    }
    return true;
}

} // namespace eng::detail
