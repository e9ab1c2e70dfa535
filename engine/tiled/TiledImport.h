#pragma once
// A Tiled map (TiledMap.h) as scene objects under one object of a scene file:
//   { "map": "maps/world.tmj", "name": "World", ...any other object key }
// The scene loader builds that object, asks planTiledMapFile() for the map's objects and builds them
// below it like any scene data (prefab instances, overrides, refs and their errors included).
//
// How the map reads (custom properties are Tiled's; names are case-sensitive):
// - Units. Map property "pixelsPerUnit" (map pixels per world unit, default 16) or "unitsPerTile" (world
//   units per tile width, e.g. 1.1); map properties "originX", "originY": where the map's bottom-left
//   corner lies, in world units relative to the map's object (default 0, 0). Tiled's y runs down, the
//   world's up: map pixel (px, py) lies at origin + (px, mapHeight - py) × units per pixel. Rotations
//   turn from clockwise to counter-clockwise. Layer offsets are applied; parallax is not.
// - Rooms. The object layer "Rooms" holds one rectangle per room, numbered from 0 by their "room"
//   property (int; all rooms or none), else by their bottom edge from the bottom up (then left to right).
//   Room n becomes "Room<n>" at the rectangle's centre with, in this order:
//     "Platforms"  the room's content: the cells of tile layers whose centre, and the objects whose
//                  position, lies inside the rectangle (left and bottom edges included, right and top
//                  excluded);
//     "Background" the same for layers and objects whose property "background" is true;
//     "Boundary"   inactive at load; a trigger BoxCollider of the rectangle's size on the physics layer
//                  "Ignore Raycast" (when it exists): the box the room camera keeps inside;
//     "RoomBox"    a trigger BoxCollider of the rectangle's size on the same layer, plus the component
//                  named by map property "roomComponent" (if any). That component's fields come from
//                  map properties "roomComponent.<field>" and then from the room rectangle's own
//                  properties other than "room" (strings are plain data, so "../Boundary" names the
//                  room's boundary and "/Canvas/LevelText" a scene object).
//   Content outside every room, and every map without a "Rooms" layer, goes straight under the map's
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
// - Tile sprites. A tile draws the atlas sprite <prefix><name>: prefix = the tile set's property
//   "atlasPrefix" (e.g. "tiles_forest/"), else the tile set's name and "/"; name = the tile's property
//   "sprite" (e.g. "ground_top"), else the tile's class.
// - Objects (object layers other than "Rooms"):
//     an object with a class names a prefab: "prefabs/x.json", or a short name "x" for
//       "prefabs/x.json"; it becomes an instance at the object's point (points, polygons) or centre
//       (rectangles, ellipses, tiles), turned with the object. Properties "Component.field" and
//       "child/path:Component.field" override fields; "tag", "layer" and "active" set the instance's
//       root;
//     a rectangle is a zone: a trigger BoxCollider of its size;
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
#include "engine/tiled/TiledMap.h"
#include "engine/core/Layers.h"

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

class Object;
class Scene;
class TypeRegistry;

// One object to build: scene data for it (an OBJECT of SceneLoader.h, children excluded), the index of
// its parent node (-1: the map's own object), and what an error about it names ("<map>: layer \"L\",
// object 12"). Parents come before their children.
struct MapNode {
    int parent = -1;
    nlohmann::json object;
    std::string where;
};

struct MapPlan {
    std::vector<MapNode> nodes;
    int roomCount = 0;
};

// The objects of a parsed map, to be built under the object at `rootPath` (refs between map objects
// are made absolute from it). `assets` finds prefabs and sprites, `layers` the physics layers.
// False with one line in `error`.
bool planTiledMap(const TiledMap& map, AssetDatabase& assets, const LayerTable& layers,
                  const std::string& rootPath, MapPlan& plan, std::string& error);
// The same for a map file (loaded and cached through the asset database).
bool planTiledMapFile(AssetDatabase& assets, const LayerTable& layers, const std::string& mapPath,
                      const std::string& rootPath, MapPlan& plan, std::string& error);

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
// Reads the rooms below a map's object ("Room0", "Room1", ... up to the first missing number).
// False with a reason when a room lacks one of its four children.
bool collectImportedMap(const Object& mapRoot, ImportedMap& out, std::string& error);

// Builds a map into the scene as a new top-level object named `name` (runs its lifecycle); null with
// one line in `error`, and nothing of the map left in the scene, when it fails.
Object* loadTiledMap(Scene& scene, const std::string& mapPath, const std::string& name, std::string& error);

void registerTiledTypes(TypeRegistry& types);
void registerTiledLoaders(AssetDatabase& assets);

} // namespace eng
