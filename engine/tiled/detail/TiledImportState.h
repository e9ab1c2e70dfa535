#pragma once
// What the parts of one Tiled map's import share: the map and its units, the flattened layers and the
// rooms, the nodes planned so far (and the map objects they were made for), the tile sprites found so
// far, and the one line of the error. Internal to the Tiled importer (TiledImport.cpp).
#include "engine/render/Sprite.h"
#include "engine/tiled/TiledImport.h"

#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

namespace eng::detail {

using Json = nlohmann::json;

inline Json vec2(Vec2 v)
{
    return Json::array({v.x, v.y});
}

// A layer as the importer sees it: groups flattened into their layers.
struct FlatLayer {
    const TiledLayer* layer = nullptr;
    std::string name; // "Group/Layer" inside groups, for messages
    double offsetX = 0, offsetY = 0;
    TiledProperties properties; // the groups' and then its own
    float opacity = 1;
    bool visible = true;
    int order = 0; // place in the map's drawing order
};

struct Room {
    int number = 0;
    Vec2 min{0, 0}, max{0, 0};
    const TiledObject* object = nullptr;
    int node = -1, platforms = -1, background = -1, roomBox = -1;
    Vec2 centre() const { return (min + max) * 0.5f; }
    bool holds(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
};

struct TileSprite {
    std::string name;
    Asset<Sprite> sprite;
};

struct ImportState {
    ImportState(const TiledMap& map, AssetDatabase& assets, const LayerTable& layers,
                const RoomLayout& layout, const std::string& rootPath, MapPlan& plan, std::string& error)
        : map(map), assets(assets), layers(layers), layout(layout), rootPath(rootPath), plan(plan),
          error(error)
    {
    }

    // A new node below `parent` (-1: the map's own object); its index.
    int addNode(int parent, Json object, std::string where);
    // A node's absolute path, from the map's own object.
    std::string path(int node) const;

    // Map pixel (px, py) in the world.
    Vec2 toWorld(double px, double py) const
    {
        return origin + Vec2(float(px * scale), float((heightPx - py) * scale));
    }
    // The room holding world point `p`; null outside every room.
    const Room* roomAt(Vec2 p) const;

    const TiledMap& map;
    AssetDatabase& assets;
    const LayerTable& layers;
    const RoomLayout& layout;
    std::string rootPath;
    MapPlan& plan;
    std::string& error;

    double scale = 1.0 / kPixelsPerUnit; // world units per map pixel
    Vec2 origin{0, 0};
    double heightPx = 0;
    std::vector<FlatLayer> flat;
    const FlatLayer* roomsLayer = nullptr;
    std::vector<Room> rooms;
    std::unordered_map<int, int> idToNode;
    std::vector<std::unordered_map<std::string, int>> siblings; // per parent node + 1: first node by name
    std::unordered_map<uint32_t, TileSprite> tileSprites;
};

} // namespace eng::detail
