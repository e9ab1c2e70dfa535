#include "engine/runtime/detail/WindowIcon.h"

#include "engine/core/Log.h"
#include "engine/platform/AssetReader.h"
#include "engine/render/detail/PngCodec.h"

#include <string>
#include <vector>

namespace eng::detail {

void setWindowIcon(SDL_Window* window, const std::filesystem::path& png)
{
    if (!window)
        return;
    std::vector<uint8_t> bytes;
    std::string why;
    if (!AssetReader::readFile(png.string(), bytes, why))
        bytes.clear();
    int w = 0, h = 0;
    std::vector<uint8_t> rgba;
    if (bytes.empty() || !decodePng(bytes, w, h, rgba, why)) {
        Log::info("no window icon (" + png.string() + ": " + (bytes.empty() ? "not read" : why) + ")");
        return;
    }
    SDL_Surface* icon =
        SDL_CreateRGBSurfaceWithFormatFrom(rgba.data(), w, h, 32, w * 4, SDL_PIXELFORMAT_RGBA32);
    if (icon) {
        SDL_SetWindowIcon(window, icon);
        SDL_FreeSurface(icon);
    }
}

} // namespace eng::detail
