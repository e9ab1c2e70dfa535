#pragma once
// Writes RGBA pixels (rows from the top down) to a PNG file.
#include <cstdint>
#include <string>
#include <vector>

namespace eng {

// False with one line naming the file when it cannot be written.
bool writePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error);

} // namespace eng
