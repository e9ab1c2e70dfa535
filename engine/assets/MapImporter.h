#pragma once
// How the scene loader builds a map: a scene object { "map": "maps/x.tmj", ...any other object key }
// is built from its other keys, then the scene's map importer (a scene system the map import module
// installs) plans the map's objects, and the loader builds them below it like any scene data
// (prefab instances, overrides, refs and their errors included).
#include "engine/core/Layers.h"
#include "engine/core/SceneSystem.h"

#include <nlohmann/json.hpp>
#include <string>
#include <vector>

namespace eng {

class AssetDatabase;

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

class MapImporter : public SceneSystem {
public:
    // The objects of the map file `mapPath`, to be built under the object at `rootPath` (refs between
    // map objects are made absolute from it). `assets` finds the map, prefabs and sprites, `layers`
    // the physics layers. False with one line in `error`.
    virtual bool planMapFile(AssetDatabase& assets, const LayerTable& layers, const std::string& mapPath,
                             const std::string& rootPath, MapPlan& plan, std::string& error) const = 0;
};

} // namespace eng
