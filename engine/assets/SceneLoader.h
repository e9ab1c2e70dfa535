#pragma once
// Scene and prefab files (JSON) into objects.
//
// Scene file: { "version": 1, "objects": [ OBJECT, ... ] }
// Prefab file: { "version": 1, "root": OBJECT }
// OBJECT: { "name", "tag", "layer" (a layer name), "active", "static" (scenery code does not move: see
//   Object::isStatic), "position" [x, y(, z)], "rotation" (degrees
//   about z, or [x, y, z, w]), "scale" [x, y(, z)], "components": [ { "type": "Name", field: value, ... } ],
//   "children": [ OBJECT, ... ] }
// A prefab instance: { "prefab": "prefabs/x.json", any OBJECT key to set on its root, and "overrides":
//   { "child/path:Component.field": value, "child/path.active": false, ":Component.field": value } }.
// A Tiled map: { "map": "maps/x.tmj", any OBJECT key } builds that object and then the map's rooms,
//   tiles, colliders and objects below it (TiledImport.h says how the map reads).
// Refs are object paths: "/Root/Child" from the scene's top, others from the object whose field holds
// them ("." is that object, ".." its parent: "Picture/Fire", "../Sibling"); "path:Component" names a
// component.
// Every error is one line: file, object path, field, what was expected.
#include "engine/assets/AssetDatabase.h"
#include "engine/core/Math.h"

#include <functional>
#include <nlohmann/json.hpp>
#include <string>

namespace eng {

class Scene;
class Object;

// A prefab asset: the parsed file, instantiated on demand.
struct Prefab {
    nlohmann::json root;
    std::string path;
};

// Registers the Prefab loader with the scene's asset database.
void registerPrefabLoader(AssetDatabase& db);

// Checks the header of a scene file's JSON; false with a one-line reason.
bool checkSceneJson(const nlohmann::json& doc, const std::string& file, std::string& error);

// Builds every object of a parsed scene file into `scene` and runs their lifecycle. On an error
// nothing of the file remains in the scene and `error` holds the line.
// `beforeAttach` runs once the file's objects are built and their refs resolved, just before their
// lifecycle starts (a scene change unloads the old scene there, so a broken file keeps the old one).
bool loadSceneObjects(Scene& scene, const nlohmann::json& doc, const std::string& file, std::string& error,
                      const std::function<void()>& beforeAttach = {});
// Reads, parses and builds a scene file.
bool loadSceneFile(Scene& scene, const std::string& file, std::string& error);

// A new instance of a prefab at a world position and rotation (under `parent` when given);
// null, with the reason logged, when the prefab's data is broken.
Object* instantiate(Scene& scene, const Prefab& prefab, const Vec3& position, const Quat& rotation,
                    Object* parent = nullptr);
Object* instantiate(Scene& scene, const Prefab& prefab, Object* parent = nullptr);

} // namespace eng
