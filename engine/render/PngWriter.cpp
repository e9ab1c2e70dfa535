/*
 * Checks the picture's size before handing it to the encoder, and sets the error text only on
 * failure.
 */
#include "engine/render/PngWriter.h"

#include "engine/render/detail/PngCodec.h"

namespace eng {

bool writePng(const std::string& file, int width, int height, const std::vector<uint8_t>& rgba,
              std::string& error)
{
    // Widened before multiplying so that large sizes do not overflow int; 2 × 2 pixels need 16
    // bytes.
    if (width <= 0 || height <= 0 || rgba.size() < size_t(width) * size_t(height) * 4) {
        error = file + ": no picture to write";
        return false;
    }
    if (!detail::encodePngFile(file, width, height, rgba.data())) {
        error = file + ": cannot write the PNG file";
        return false;
    }
    return true;
}

} // namespace eng
