#pragma once
// Reads one pixel-art text source (*.sprite) into frames. The format is described in
// assets/sprites/README.md: a version line, a palette of one character per colour, then named frames
// drawn as rows of palette characters.
#include "Image.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace spritebake {

struct SpriteFrame {
    std::string name;    // frame name within its source, e.g. "walk_0"
    Image image;         // the frame's pixels, unpadded
    double pivotX = 0.5; // normalised: 0,0 is the frame's bottom-left corner, 1,1 its top-right
    double pivotY = 0.0;
    int line = 0; // line of the frame's header in the source, for messages
};

struct SpriteSheet {
    std::string stem;                // the source's name: sprites are called "<stem>/<frame name>"
    std::vector<SpriteFrame> frames; // in source order
};

// Parses a source. `fileName` only appears in messages. On bad input returns nothing and sets
// `error` to one line: "FILE:LINE: what was wrong, what was expected".
std::optional<SpriteSheet> parseSpriteSource(std::string_view text, std::string_view fileName,
                                             std::string_view stem, std::string* error);

// True for names made of letters, digits, '_' and '-' (frame names and source stems).
bool isValidSpriteName(std::string_view name);

} // namespace spritebake
