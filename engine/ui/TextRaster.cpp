/*
 * Renders the lines of a laid-out block one by one and merges their coverage into the alpha of a
 * single white image. The block supplies byte ranges and the total width, so `text` and `font`
 * must be those it was laid out with. A line that is empty or fails to render leaves its row
 * transparent without stopping the others.
 */
#include "engine/ui/TextRaster.h"

#include <SDL_ttf.h>
#include <algorithm>
#include <cmath>
#include <string>

namespace eng {

bool rasterizeText(TTF_Font* font, std::string_view text, const TextBlock& block, float alignX,
                   TextImage& out)
{
    out.width = out.height = 0;
    out.rgba.clear();
    if (!font || block.lines.empty() || block.width <= 0)
        return false;
    const int skip = TTF_FontLineSkip(font);
    out.width = int(std::ceil(block.width));
    // The last line needs the font's full height, not a skip: 3 lines with skip 20 and height 24
    // give 2 * 20 + 24 = 64.
    out.height = int(block.lines.size() - 1) * skip + TTF_FontHeight(font);
    out.rgba.assign(size_t(out.width) * size_t(out.height) * 4, 0);
    // Transparent pixels are white too, so filtering at glyph edges mixes in no black.
    for (size_t i = 0; i < out.rgba.size(); i += 4)
        out.rgba[i] = out.rgba[i + 1] = out.rgba[i + 2] = 255;

    std::string line;
    const SDL_Color white{255, 255, 255, 255};
    for (size_t li = 0; li < block.lines.size(); ++li) {
        if (block.lines[li].length == 0)
            continue;
        // The copy supplies the terminating zero that SDL_ttf needs and a string_view lacks.
        line.assign(block.line(text, li));
        SDL_Surface* s = TTF_RenderUTF8_Blended(font, line.c_str(), white);
        if (!s)
            continue;
        SDL_Surface* argb = s->format->format == SDL_PIXELFORMAT_ARGB8888
                                ? s
                                : SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        if (argb) {
            SDL_LockSurface(argb);
            // A 40 px line in a 100 px block at alignX 0.5 starts at 30. A surface wider than the
            // block would start below 0, hence the clamp; the copy loop cuts its right side.
            int x0 = int(std::lround((block.width - float(argb->w)) * alignX));
            x0 = std::max(0, x0);
            int y0 = int(li) * skip;
            for (int y = 0; y < argb->h && y0 + y < out.height; ++y) {
                const auto* row = reinterpret_cast<const uint32_t*>(
                    static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
                uint8_t* dst = out.rgba.data() + (size_t(y0 + y) * size_t(out.width) + size_t(x0)) * 4;
                for (int x = 0; x < argb->w && x0 + x < out.width; ++x) {
                    uint8_t a = uint8_t(row[x] >> 24);
                    // Neighbouring lines overlap when the font is taller than the skip; the
                    // maximum keeps the earlier line's pixels.
                    dst[x * 4 + 3] = std::max(dst[x * 4 + 3], a);
                }
            }
            SDL_UnlockSurface(argb);
            // Without a conversion `argb` is `s` itself and is freed once, below.
            if (argb != s)
                SDL_FreeSurface(argb);
        }
        SDL_FreeSurface(s);
    }
    return true;
}

} // namespace eng
