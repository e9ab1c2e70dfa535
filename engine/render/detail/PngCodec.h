#pragma once
// PNG images in and out: the one place the image library (stb) is set up, for textures and
// screenshots alike.
#include <cstdint>
#include <string>
#include <vector>

namespace eng::detail {

// Decodes a PNG file's bytes into 8-bit RGBA rows, top row first; false with the decoder's reason.
bool decodePng(const std::vector<uint8_t>& bytes, int& width, int& height, std::vector<uint8_t>& rgba,
               std::string& why);
// Writes RGBA rows (top row first, width × height × 4 bytes) as a PNG file; false when it cannot.
bool encodePngFile(const std::string& file, int width, int height, const uint8_t* rgba);

} // namespace eng::detail
