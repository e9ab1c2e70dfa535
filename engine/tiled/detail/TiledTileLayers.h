#pragma once
// Tile layers of a Tiled map as nodes: per room, one object with a TileMapRenderer of the room's part
// of the layer and, for solid layers, the static BoxColliders of its filled cells merged into
// rectangles (mergeSolidCells, TiledImport.h), and a TileAnimator when some of its tiles are animated. Also
// the atlas sprite of a tile, which props share.
#include "engine/tiled/detail/TiledProperties.h"

#include <cstdint>
#include <string>
#include <vector>

namespace eng::detail {

class TileLayerImport : public PropertyReader {
public:
    explicit TileLayerImport(ImportState& s) : PropertyReader(s) {}

    // The nodes of one tile layer, below the rooms that hold its cells.
    bool tileLayer(const FlatLayer& f);
    // The sprite a tile draws (looked up once per tile id).
    bool tileSprite(uint32_t gid, const std::string& where, const TileSprite*& out);

private:
    // A TileAnimator for the palette's animated tiles (null `out` when none is animated).
    bool tileAnimations(const std::vector<uint32_t>& paletteIds, const std::string& where, Json& out);

    std::vector<CellRect> rects_;
};

} // namespace eng::detail
