#pragma once
// Renders laid-out lines into one white RGBA image with SDL_ttf (TTF_RenderUTF8_Blended); the Text's
// colour is applied when drawing, so a colour change needs no new image. CPU only.
#include "engine/ui/TextLayout.h"

#include <cstdint>
#include <string_view>
#include <vector>

typedef struct _TTF_Font TTF_Font;

namespace eng {

struct TextImage {
    int width = 0, height = 0;
    std::vector<uint8_t> rgba; // rows from the top, straight alpha
};

// Each line sits `alignX` (0 left, 0.5 centre, 1 right) across the block's width; the lines are one
// line height apart from the top. False (and an empty image) when there is nothing to draw.
bool rasterizeText(TTF_Font* font, std::string_view text, const TextBlock& block, float alignX,
                   TextImage& out);

} // namespace eng
