#pragma once
// A baked atlas as an asset: its description and its texture, loaded once from the asset folder.
#include "engine/assets/AtlasFile.h"

#include <memory>
#include <string>

namespace eng {

class Texture;

struct SpriteAtlas {
    AtlasFile file;
    std::shared_ptr<const Texture> texture;

    // Reads `descriptionFile` and the texture it names (in the same folder). Null with one line.
    static std::shared_ptr<SpriteAtlas> load(const std::string& descriptionFile, std::string& error);
};

} // namespace eng
