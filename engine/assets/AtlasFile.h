#pragma once
// The description of a baked sprite atlas (sprites/atlas.json): which texture, how many of its
// pixels make one world unit, and where every sprite lies in it. Pure data: textures and sprites are
// built from it by the render layer.
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

struct AtlasRegion {
    std::string name;    // "<source>/<frame>", e.g. "hero/walk_0"
    int x = 0, y = 0;    // top-left corner in the texture, pixels, y pointing down the image
    int w = 0, h = 0;    // size in pixels
    float pivotX = 0.5f; // normalised within the region: 0,0 = bottom-left, 1,1 = top-right
    float pivotY = 0.0f;
};

struct AtlasFile {
    std::string texture;              // image file name, relative to the atlas description's folder
    float pixelsPerUnit = 16.0f;      // texture pixels per world unit
    int width = 0, height = 0;        // texture size in pixels
    std::vector<AtlasRegion> regions; // sorted by name, names unique

    // The region of that name, or nullptr. The pointer lives as long as this AtlasFile is unchanged.
    const AtlasRegion* find(std::string_view name) const;
};

// Reads an atlas description from text; `sourceName` names it in messages. On bad input returns
// nothing and sets `error` to one line: the file, the field and what was expected.
std::optional<AtlasFile> parseAtlasFile(std::string_view text, const std::string& sourceName,
                                        std::string* error);

// Reads the file through SDL's file layer (so it also works inside an Android package), then parses it.
std::optional<AtlasFile> loadAtlasFile(const std::string& path, std::string* error);

} // namespace eng
