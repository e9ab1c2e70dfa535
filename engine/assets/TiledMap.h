#pragma once
// A Tiled map in Tiled's JSON format (.tmj, Tiled 1.8 and later) read into plain data: the map, its
// tile sets (embedded, or external .tsj files next to the map), its layers (tile, object, image and
// group layers) and their custom properties. Nothing is built here; TiledImport.h makes scene objects.
//
// Coordinates stay Tiled's: pixels from the map's top-left corner, y pointing down; rotations are
// degrees clockwise. The class of an object or tile is read from "class" (Tiled 1.9) or "type"
// (Tiled 1.8, and 1.10 onwards).
// Tile layers are read as CSV and as Base64, uncompressed or compressed with zlib or gzip (Tiled's
// default). Refused with one line ("<map>: layer \"Ground\": ..."): infinite maps, orientations other
// than orthogonal, zstd-compressed tile data.
#include "engine/assets/AssetDatabase.h"

#include <cstdint>
#include <functional>
#include <nlohmann/json.hpp>
#include <string>
#include <string_view>
#include <vector>

namespace eng {

// Flip flags in the high bits of a cell's global tile id, as Tiled writes them.
inline constexpr uint32_t kTiledFlipH = 0x80000000u;
inline constexpr uint32_t kTiledFlipV = 0x40000000u;
inline constexpr uint32_t kTiledFlipD = 0x20000000u; // diagonal: done before the other two
inline constexpr uint32_t kTiledGidMask = 0x0fffffffu;

struct TiledProperty {
    std::string name;
    std::string type;     // "string", "int", "float", "bool", "color", "file", "object" or "class"
    nlohmann::json value; // as stored: object ids are numbers, colours "#AARRGGBB", class values objects
};

struct TiledProperties {
    std::vector<TiledProperty> list; // in file order
    const TiledProperty* find(std::string_view name) const;
    // Adds `other`'s entries, replacing those of the same name.
    void overlay(const TiledProperties& other);
};

// One frame of an animated tile: a tile of the same tile set shown for `durationMs`.
struct TiledFrame {
    int tileId = 0;
    int durationMs = 0;
};

// A tile with data of its own (class, properties, an image or an animation).
struct TiledTile {
    int id = 0;
    std::string className;
    TiledProperties properties;
    int width = 0, height = 0; // pixels: an image-collection tile's image, else the tile set's tile size
    std::vector<TiledFrame> animation; // empty: a still tile
};

struct TiledTileset {
    uint32_t firstGid = 1;
    std::string name;
    std::string source; // the .tsj file as an asset path; empty when embedded in the map
    int tileWidth = 0, tileHeight = 0;
    int tileCount = 0;
    TiledProperties properties;
    std::vector<TiledTile> tiles; // sorted by id

    const TiledTile* tile(int id) const;
    // What a file message names it by: its file, or its name when embedded.
    std::string label() const { return source.empty() ? name : source; }
};

struct TiledObject {
    enum class Shape { Rectangle, Point, Ellipse, Polygon, Polyline, Text, Tile };
    int id = 0;
    std::string name;
    std::string className;
    Shape shape = Shape::Rectangle;
    // Pixels. Rectangles, ellipses and text: (x, y) is the top-left corner; tile objects: the bottom-left
    // corner; points, polygons and polylines: their position.
    double x = 0, y = 0, width = 0, height = 0;
    double rotation = 0; // degrees clockwise about (x, y)
    uint32_t gid = 0;    // tile objects: the global tile id with flip flags
    bool visible = true;
    std::string templateFile; // an object template the object comes from ("" when none)
    TiledProperties properties;
};

struct TiledLayer {
    enum class Kind { Tiles, Objects, Image, Group };
    Kind kind = Kind::Tiles;
    int id = 0;
    std::string name;
    std::string className;
    bool visible = true;
    float opacity = 1;
    std::string tintColor;           // "#AARRGGBB", "#RRGGBB" or "" (none)
    double offsetX = 0, offsetY = 0; // pixels
    int width = 0, height = 0;       // tile layers: cells
    std::vector<uint32_t> cells;     // tile layers: width × height global tile ids, rows from the top
    std::vector<TiledObject> objects;
    std::vector<TiledLayer> layers; // a group's layers, bottom first
    TiledProperties properties;
};

struct TiledMap {
    std::string path; // the asset path it was read from (used in messages)
    std::string version;
    int width = 0, height = 0;         // cells
    int tileWidth = 0, tileHeight = 0; // pixels
    std::string backgroundColor;       // "#AARRGGBB", "#RRGGBB" or "" (none set)
    TiledProperties properties;
    std::vector<TiledTileset> tilesets; // by first global id, ascending
    std::vector<TiledLayer> layers;     // bottom (drawn first) to top

    // The tile set that holds a global tile id (flip flags are ignored); null when none does.
    const TiledTileset* tilesetFor(uint32_t gid) const;
};

// Reads a file by asset path for the parser (external tile sets); false with a one-line reason.
using TiledFileReader = std::function<bool(const std::string& path, std::string& text, std::string& error)>;

// Parses a map file's text; `path` names it in messages and locates its tile sets. False with one line
// in `error` when the text is not a map this reader takes.
bool parseTiledMap(const std::string& text, const std::string& path, const TiledFileReader& readFile,
                   TiledMap& out, std::string& error);

// The asset path of a file that a map or tile set names relative to itself:
// ("maps/world.tmj", "../tiles/forest.tsj") -> "tiles/forest.tsj".
std::string tiledRelativePath(const std::string& from, const std::string& relative);

// Registers the TiledMap loader (a cached, parsed map per asset path).
void registerTiledMapLoader(AssetDatabase& db);

} // namespace eng
