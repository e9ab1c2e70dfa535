#pragma once
// Unpacks a tile layer's zlib or gzip stream (Tiled's default layer format) into exactly `size` bytes.
#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

namespace eng::detail {

// False with a short reason when the stream is damaged, truncated, or holds other than `size` bytes.
bool inflateTileData(const std::vector<uint8_t>& packed, size_t size, std::vector<uint8_t>& out,
                     std::string& why);

} // namespace eng::detail
