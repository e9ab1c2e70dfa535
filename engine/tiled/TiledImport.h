#pragma once
// A Tiled map (TiledMap.h) as scene objects under one object of a scene file:
//   { "map": "maps/world.tmj", "name": "World", ...any other object key }
// The scene loader builds that object, asks the scene's map importer (TiledImporter, MapImporter.h)
// for the map's objects and builds them below it like any scene data.
//
// How the map reads (custom properties are Tiled's; names are case-sensitive):
// - Units. Map property "pixelsPerUnit" (map pixels per world unit, default 16) or "unitsPerTile" (world
//   units per tile width, e.g. 1.1); map properties "originX", "originY": where the map's bottom-left
//   corner lies, in world units relative to the map's object (default 0, 0). Tiled's y runs down, the
//   world's up: map pixel (px, py) lies at origin + (px, mapHeight - py) × units per pixel. Rotations
//   turn from clockwise to counter-clockwise. Layer offsets are applied; parallax is not.
// - Rooms. How a map is cut into rooms is the game's: settings/maps.json names the parts (RoomLayout
//   below; without the file a map has no rooms). The object layer `rooms.layer` holds one rectangle
//   per room, numbered from 0 by their "room" property (int; all rooms or none), else by their bottom
//   edge from the bottom up (then left to right). Room n becomes `rooms.room`<n> at the rectangle's
//   centre with, in this order:
//     `rooms.content`     the room's content: the cells of tile layers whose centre, and the objects
//                         whose position, lies inside the rectangle (left and bottom edges included,
//                         right and top excluded);
//     `rooms.background`  the same for layers and objects whose property "background" is true;
//     `rooms.boundary`    inactive at load; a trigger BoxCollider of the rectangle's size on the
//                         physics layer `rooms.physicsLayer` (when it exists): the box the room camera
//                         keeps inside;
//     `rooms.box`         a static object (Object::isStatic) with a trigger BoxCollider of the
//                         rectangle's size on the same layer, plus the
//                         component named by map property "roomComponent" (if any). That component's
//                         fields come from map properties "roomComponent.<field>" and then from the
//                         room rectangle's own properties other than "room" (strings are plain data,
//                         so "../<boundary>" names the room's boundary and "/Canvas/LevelText" a
//                         scene object).
//   Content outside every room, and every map without a rooms layer, goes straight under the map's
//   object.
// - Tile layers. Each layer makes one object per room (named after the layer) with a TileMapRenderer
//   of the room's part of the layer (hidden layers draw nothing), sorting layer from the layer property
//   "sortingLayer" (default "Default"), order from "orderInLayer" (default: the layer's place in the
//   map), opacity and tint from the layer. A layer with the property "physicsLayer" (a layer name of
//   settings/physics.json: "Ground", "BorderWall", ...) is solid: its filled cells become static
//   BoxColliders on that object, merged greedily into rectangles (runs along a row, then grown up over
//   the rows), with the collider material of its property "material" (if any). With the property
//   "solidHeight" (map pixels) only that top part of each cell is solid, one box per row of a run:
//   for tiles that draw a thin board. Group layers are
//   flattened; a group's properties apply to its layers unless a layer sets its own.
// - Animated tiles (a tile set tile's "animation") play their frames on game time (TileAnimator).
// - A map background colour is not drawn (the cameras clear the screen); the import says so in the log.
// - Tile sprites. A tile draws the atlas sprite <prefix><name>: prefix = the tile set's property
//   "atlasPrefix" (e.g. "tiles_forest/"), else the tile set's name and "/"; name = the tile's property
//   "sprite" (e.g. "ground_top"), else the tile's class.
// - Objects (object layers other than the rooms layer):
//     an object with a class names a prefab: "prefabs/x.json", or a short name "x" for
//       "prefabs/x.json"; it becomes an instance at the object's point (points, polygons) or centre
//       (rectangles, ellipses, tiles), turned with the object. Properties "Component.field" and
//       "child/path:Component.field" override fields; "tag", "layer" and "active" set the instance's
//       root;
//     a rectangle is a zone: a trigger BoxCollider of its size, on a static object (Object::isStatic);
//     a point is a marker: an object with a name and a position;
//     a tile object is a prop: a SpriteRenderer of its tile, placed and scaled like the tile in Tiled
//       (properties "sortingLayer", "orderInLayer" as for tile layers).
//   Zones, markers and props take the properties "tag", "layer" (physics layer), "active" and
//   "component" (a component type added to the object); their other properties are that component's
//   fields. Unnamed objects are called Zone<id>, Marker<id>, Prop<id>, or after their prefab's root.
//   Property values: object properties are refs to the object made for that map object (its path),
//   file properties are asset paths, colours "#rrggbbaa"; class properties pass through as objects.
//   Ellipses, polygons, polylines and text without a class, and object templates, are refused.
// Every error is one line naming the map, the layer and the object id:
//   maps/world.tmj: layer "Props", object 12: property "target": no object with id 99
#include "engine/assets/MapImporter.h"
#include "engine/assets/TiledMap.h"
#include "engine/core/Layers.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

class Object;
class Scene;
class TypeRegistry;

// The names of a map's rooms and their parts (settings/maps.json, "rooms"). An empty `layer`: maps
// have no rooms.
struct RoomLayout {
    static constexpr const char* kFile = "settings/maps.json";
    static constexpr int kVersion = 1;

    std::string layer;   // the object layer of room rectangles
    std::string room;    // room n is named room + n
    std::string content; // the parts of a room, below it
    std::string background;
    std::string boundary;
    std::string box;
    std::string physicsLayer; // the layer of the boundary's and the box's triggers (when it exists)

    // Reads settings/maps.json (no file: no rooms); false with one line when it is broken.
    static bool load(const AssetDatabase& assets, RoomLayout& out, std::string& error);
};

// The scene's map importer: Tiled maps, cut into rooms by the game's layout.
class TiledImporter : public MapImporter {
public:
    explicit TiledImporter(RoomLayout rooms) : rooms_(std::move(rooms)) {}
    const RoomLayout& rooms() const { return rooms_; }
    bool planMapFile(AssetDatabase& assets, const LayerTable& layers, const std::string& mapPath,
                     const std::string& rootPath, MapPlan& plan, std::string& error) const override;

private:
    RoomLayout rooms_;
};

// The objects of a parsed map, to be built under the object at `rootPath` (refs between map objects
// are made absolute from it). `assets` finds prefabs and sprites, `layers` the physics layers.
// False with one line in `error`.
bool planTiledMap(const TiledMap& map, AssetDatabase& assets, const LayerTable& layers,
                  const RoomLayout& rooms, const std::string& rootPath, MapPlan& plan, std::string& error);

// A rectangle of cells: column x, row y (rows counted from the bottom), w × h cells.
struct CellRect {
    int x = 0, y = 0, w = 0, h = 0;
    bool operator==(const CellRect&) const = default;
};
// Covers the solid cells of a columns × rows grid (`solid`, row by row from the bottom, non-zero =
// solid) with few rectangles: from each uncovered solid cell, in row order, the longest run to the
// right, then grown upward while the whole run is solid and uncovered.
void mergeSolidCells(const std::vector<uint8_t>& solid, int columns, int rows, std::vector<CellRect>& out);

// The rooms of an imported map, index n for room n (what the game's level logic keeps per room).
struct ImportedMap {
    std::vector<Object*> platforms, backgrounds, boundaries, roomBoxes;
    int roomCount() const { return int(platforms.size()); }
};
// Reads the rooms below a map's object (room 0, 1, ... up to the first missing number, named as the
// scene's map importer names them). False with a reason when a room lacks one of its four parts.
bool collectImportedMap(const Object& mapRoot, ImportedMap& out, std::string& error);

// Builds a map into the scene as a new top-level object named `name` (runs its lifecycle); null with
// one line in `error`, and nothing of the map left in the scene, when it fails.
Object* loadTiledMap(Scene& scene, const std::string& mapPath, const std::string& name, std::string& error);

void registerTiledTypes(TypeRegistry& types);
void registerTiledLoaders(AssetDatabase& assets);
// Adds the scene's TiledImporter with the room layout of settings/maps.json; false with one line
// when that file is broken.
bool installTiledImport(Scene& scene, std::string& error);
// The same with a layout given (tests, tools); replaces the scene's importer.
void installTiledImport(Scene& scene, RoomLayout rooms);

} // namespace eng
