// The PNG encoder lives in this one translation unit so the tool needs no extra library.
#include "Bake.h"

#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image_write.h>

namespace spritebake {

bool writePng(const std::string& path, const Image& image)
{
    static_assert(sizeof(Rgba) == 4);
    return stbi_write_png(path.c_str(), image.width, image.height, 4, image.pixels.data(), image.width * 4) !=
           0;
}

} // namespace spritebake
