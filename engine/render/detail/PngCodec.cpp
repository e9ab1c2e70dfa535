/*
 * Turns PNG bytes in memory into RGBA pixels and writes such pixels out as a PNG file; both
 * directions share one layout, four bytes per pixel with no padding between rows.
 */
#include "engine/render/detail/PngCodec.h"

// stb is compiled here with internal linkage so no other user of it in the program can clash.
#define STB_IMAGE_STATIC
#define STB_IMAGE_IMPLEMENTATION
#define STBI_ONLY_PNG
#define STBI_NO_STDIO
#define STB_IMAGE_WRITE_STATIC
#define STB_IMAGE_WRITE_IMPLEMENTATION
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wunused-function"
#pragma GCC diagnostic ignored "-Wmissing-field-initializers"
#endif
#include <stb_image.h>
#include <stb_image_write.h>
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

namespace eng::detail {

bool decodePng(const std::vector<uint8_t>& bytes, int& width, int& height, std::vector<uint8_t>& rgba,
               std::string& why)
{
    int channels = 0;
    stbi_uc* data = stbi_load_from_memory(bytes.data(), int(bytes.size()), &width, &height, &channels, 4);
    if (!data) {
        why = stbi_failure_reason();
        return false;
    }
    // The 4 asked for above sets the bytes per pixel whatever the file holds, so the copy ignores
    // `channels`. Widening to size_t first keeps a large picture's byte count from overflowing
    // int.
    rgba.assign(data, data + size_t(width) * size_t(height) * 4);
    stbi_image_free(data);
    return true;
}

bool encodePngFile(const std::string& file, int width, int height, const uint8_t* rgba)
{
    return stbi_write_png(file.c_str(), width, height, 4, rgba, width * 4) != 0;
}

} // namespace eng::detail
