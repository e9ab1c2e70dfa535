/*
 * Turns a parsed Tiled map into a plan: a flat list of JSON nodes with parent indices, from which
 * scene objects are built. planTiledMap wraps its arguments in one ImportState, and the passes of
 * Importer share it in a fixed order: units give the pixel conversion, flattening lists the
 * layers, rooms become parents, content goes below them, and data that refers to other nodes comes
 * last. A pass that returns false ends the run, with the reason in the shared error. The remaining
 * functions read the room layout from settings, install the importer on a scene, load a map and
 * collect its rooms again by name.
 */
#include "engine/tiled/TiledImport.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/TileMapRenderer.h"
#include "engine/tiled/TileAnimator.h"
#include "engine/tiled/detail/TiledImportState.h"
#include "engine/tiled/detail/TiledObjects.h"
#include "engine/tiled/detail/TiledProperties.h"
#include "engine/tiled/detail/TiledTileLayers.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

using detail::FlatLayer;
using detail::ImportState;
using detail::Json;
using detail::Room;
using detail::vec2;

// The trailing dot keeps the property "roomComponent", which holds the type name, from matching as
// a field.
constexpr const char* kRoomFieldPrefix = "roomComponent.";

// Plans a map's nodes: its units and layers, then rooms, tile layers and objects, then the data that
// refers to other nodes (object data, room components).
class Importer : public detail::PropertyReader {
public:
    explicit Importer(ImportState& s) : PropertyReader(s), tiles_(s), objects_(s, tiles_) {}

    // The && chain stops at the first failing pass, so a later pass can rely on what the earlier
    // ones stored in s_. fillObjects and fillRooms must follow content(): they write into nodes
    // that already exist, and a property may refer to an object that comes later in the map.
    bool run()
    {
        // A reused plan loses its old nodes here. After a failure it can hold a partial plan, so
        // callers must go by the return value.
        s_.plan = MapPlan();
        return units() && flatten(s_.map.layers, "", 0, 0, TiledProperties(), 1, true) && rooms() &&
               content() && objects_.fillObjects() && fillRooms();
    }

private:
    // ---- units and layers ------------------------------------------------------------------------

    bool units()
    {
        const TiledProperties& props = s_.map.properties;
        const TiledProperty* ppu = props.find("pixelsPerUnit");
        const TiledProperty* upt = props.find("unitsPerTile");
        if (ppu && upt)
            return fail(s_.map.path, "set the map property \"pixelsPerUnit\" or \"unitsPerTile\", not both");
        // Both reads below share v because at most one of the two properties exists by now; with
        // neither, the default stays.
        double v = kPixelsPerUnit;
        if (!getNumber(props, "pixelsPerUnit", v, s_.map.path) ||
            !getNumber(props, "unitsPerTile", v, s_.map.path))
            return false;
        // Written as !(v > 0) so that NaN fails too, since comparisons with NaN are false;
        // isfinite then rejects infinity.
        if (!(v > 0) || !std::isfinite(v))
            return fail(s_.map.path, std::string("map property \"") +
                                         (upt ? "unitsPerTile" : "pixelsPerUnit") +
                                         "\": expected a number above 0");
        // World units per map pixel: 1.1 units per tile of 16 pixels gives 0.06875, and 16 pixels
        // per unit gives 0.0625.
        s_.scale = upt ? v / s_.map.tileWidth : 1.0 / v;
        double ox = 0, oy = 0;
        if (!getNumber(props, "originX", ox, s_.map.path) || !getNumber(props, "originY", oy, s_.map.path))
            return false;
        s_.origin = Vec2(float(ox), float(oy));
        // toWorld measures y up from this height, so it must be set before any position is
        // converted. With 20 rows of 16 pixels it is 320, and pixel y 320 lands on the origin's y.
        s_.heightPx = double(s_.map.height) * s_.map.tileHeight;
        return true;
    }

    // Walks the layer tree depth first and appends the layers to s_.flat in map order. What a
    // group passes down accumulates: offsets add, opacities multiply (0.5 inside 0.5 gives 0.25),
    // and one hidden group hides everything in it.
    bool flatten(const std::vector<TiledLayer>& list, const std::string& prefix, double offX, double offY,
                 const TiledProperties& inherited, float opacity, bool visible)
    {
        for (const TiledLayer& l : list) {
            FlatLayer f;
            // Points into the map's own layer list, so the map must outlive the import state.
            f.layer = &l;
            f.name = prefix.empty() ? l.name : prefix + "/" + l.name;
            f.offsetX = offX + l.offsetX;
            f.offsetY = offY + l.offsetY;
            f.properties = inherited;
            // The layer's own properties go on top of the inherited ones, so on a shared name the
            // layer wins over its groups.
            f.properties.overlay(l.properties);
            f.opacity = opacity * l.opacity;
            f.visible = visible && l.visible;
            if (l.kind == TiledLayer::Kind::Group) {
                if (!flatten(l.layers, f.name, f.offsetX, f.offsetY, f.properties, f.opacity, f.visible))
                    return false;
                continue;
            }
            if (l.kind == TiledLayer::Kind::Image)
                return fail(at(f), "image layers are not imported (draw it as a tile layer)");
            // Taken before the push, so the first layer gets 0. Object layers and the rooms layer
            // use up a number as well; groups do not.
            f.order = int(s_.flat.size());
            s_.flat.push_back(std::move(f));
        }
        return true;
    }

    // ---- rooms -----------------------------------------------------------------------------------

    bool rooms()
    {
        // Finds the rooms layer, checks and converts its rectangles, settles the numbers 0 to n -
        // 1, and then plans the nodes of the rooms in number order.
        const RoomLayout& names = s_.layout;
        for (const FlatLayer& f : s_.flat) {
            // Compares the layer's own name, not the "Group/Layer" one, so a rooms layer inside a
            // group is found too.
            if (names.layer.empty() || f.layer->name != names.layer)
                continue;
            if (f.layer->kind != TiledLayer::Kind::Objects)
                return fail(at(f), "the rooms layer must be an object layer");
            if (s_.roomsLayer)
                return fail(at(f), "a second \"" + names.layer + "\" layer (the first is \"" +
                                       s_.roomsLayer->name + "\")");
            // Points into s_.flat, which must not grow from here on: a reallocation would leave
            // this dangling.
            s_.roomsLayer = &f;
        }
        if (!s_.roomsLayer)
            return true;
        const FlatLayer& f = *s_.roomsLayer;
        int numbered = 0;
        for (const TiledObject& o : f.layer->objects) {
            const std::string where = at(f, o);
            if (o.shape != TiledObject::Shape::Rectangle || !(o.width > 0) || !(o.height > 0))
                return fail(where, "a room must be a rectangle with a width and a height");
            if (o.rotation != 0)
                return fail(where, "a room cannot be rotated");
            Room r;
            r.object = &o;
            const double x = o.x + f.offsetX, y = o.y + f.offsetY;
            // Tiled's y runs down, so the rectangle's lower edge, y + height, gives the minimum.
            // On a map 320 pixels high with 16 pixels per unit and origin 0, a 160 × 160 rectangle
            // at (0, 160) spans (0, 0) to (10, 10).
            r.min = s_.toWorld(x, y + o.height);
            r.max = s_.toWorld(x + o.width, y);
            r.number = -1;
            if (!getInt(o.properties, "room", r.number, where))
                return false;
            // Counts the presence of the property, not its value, so an explicit -1 counts as
            // numbered and is refused by the range check below.
            numbered += o.properties.find("room") != nullptr;
            s_.rooms.push_back(r);
        }
        const int n = int(s_.rooms.size());
        if (numbered > 0 && numbered < n) {
            for (const Room& r : s_.rooms)
                if (!r.object->properties.find("room"))
                    return fail(at(f, *r.object),
                                "no \"room\" property, while other rooms are numbered by theirs");
        }
        if (numbered == 0) {
            // The minimum corner is compared bottom edge first, then left edge: corners (20, 0),
            // (0, 0) and (0, 10) get the numbers 1, 0 and 2. Being stable, the sort keeps map
            // order for rooms that share a corner.
            std::stable_sort(s_.rooms.begin(), s_.rooms.end(), [](const Room& a, const Room& b) {
                return a.min.y != b.min.y ? a.min.y < b.min.y : a.min.x < b.min.x;
            });
            for (int i = 0; i < n; ++i)
                s_.rooms[size_t(i)].number = i;
        } else {
            // There are n rooms and n slots, so once range and duplicates are checked the numbers
            // 0 to n - 1 are each used once. Rooms 0, 1 and 3 fail because 3 is out of range for n
            // = 3.
            std::vector<const Room*> byNumber(size_t(n), nullptr);
            for (const Room& r : s_.rooms) {
                if (r.number < 0 || r.number >= n)
                    return fail(at(f, *r.object), "room " + std::to_string(r.number) + ": expected 0 to " +
                                                      std::to_string(n - 1) +
                                                      " (rooms are numbered without gaps)");
                if (const Room* other = byNumber[size_t(r.number)])
                    return fail(at(f, *r.object), "room " + std::to_string(r.number) + " is also object " +
                                                      std::to_string(other->object->id));
                byNumber[size_t(r.number)] = &r;
            }
            // Moves the rooms, so the pointers in byNumber no longer match their numbers
            // afterwards. From here on, as in the other branch, s_.rooms[i] is room i.
            std::sort(s_.rooms.begin(), s_.rooms.end(),
                      [](const Room& a, const Room& b) { return a.number < b.number; });
        }

        // A physics layer that the table does not know is no error; the boxes are then planned
        // without a "layer" key.
        const bool hasRoomLayer = !names.physicsLayer.empty() && s_.layers.find(names.physicsLayer) >= 0;
        for (Room& r : s_.rooms) {
            const std::string where = at(f, *r.object);
            const Vec2 size = r.max - r.min;
            Json box = {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", vec2(size)}};
            // The parent comes first because its children need its index. The room lies at the
            // rectangle's centre, so the two boxes need a size but no offset.
            r.node = s_.addNode(
                -1, {{"name", names.room + std::to_string(r.number)}, {"position", vec2(r.centre())}}, where);
            r.platforms = s_.addNode(r.node, {{"name", names.content}}, where);
            r.background = s_.addNode(r.node, {{"name", names.background}}, where);
            Json boundary = {{"name", names.boundary}, {"active", false}, {"components", Json::array({box})}};
            // Room boxes never move and are always on: they share the physics world's static body.
            Json roomBox = {{"name", names.box}, {"static", true}, {"components", Json::array({box})}};
            if (hasRoomLayer) {
                boundary["layer"] = names.physicsLayer;
                roomBox["layer"] = names.physicsLayer;
            }
            s_.addNode(r.node, std::move(boundary), where);
            r.roomBox = s_.addNode(r.node, std::move(roomBox), where);
            // Rooms and placed objects share this table. An object that reuses a room's id is
            // refused later, when it is placed.
            if (!s_.idToNode.emplace(r.object->id, r.node).second)
                return fail(where, "object id " + std::to_string(r.object->id) + " is used twice");
        }
        s_.plan.roomCount = n;
        return true;
    }

    // The room component of every RoomBox, once all nodes have paths.
    bool fillRooms()
    {
        // Without a rooms layer the "roomComponent" properties of the map are not looked at, so
        // mistakes in them go unreported.
        if (!s_.roomsLayer)
            return true;
        std::string type;
        if (!getString(s_.map.properties, "roomComponent", type, s_.map.path))
            return false;
        // The map's values are converted once and copied for each room, whose own properties then
        // overwrite them.
        Json defaults = Json::object();
        // rfind with position 0 can match only at the start, which makes it a prefix test.
        for (const TiledProperty& p : s_.map.properties.list)
            if (p.name.rfind(kRoomFieldPrefix, 0) == 0) {
                if (type.empty())
                    return fail(s_.map.path,
                                "map property \"" + p.name + "\": no \"roomComponent\" to set it on");
                Json v;
                if (!value(p, s_.map.path, v))
                    return false;
                // Cuts the prefix off, so "roomComponent.index" sets the field "index".
                defaults[p.name.substr(std::string(kRoomFieldPrefix).size())] = std::move(v);
            }
        for (const Room& r : s_.rooms) {
            const std::string where = at(*s_.roomsLayer, *r.object);
            Json comp = defaults;
            for (const TiledProperty& p : r.object->properties.list) {
                // This property is the room's number, already used by rooms(), and not a field of
                // the component.
                if (p.name == "room")
                    continue;
                if (type.empty())
                    return fail(where,
                                "property \"" + p.name + "\": the map has no \"roomComponent\" to set it on");
                Json v;
                if (!value(p, where, v))
                    return false;
                comp[p.name] = std::move(v);
            }
            // Reached without a type only when the room has no properties besides its number;
            // there is nothing to add then.
            if (type.empty())
                continue;
            // Set after the fields, so a property that happens to be called "type" cannot replace
            // the component's type.
            comp["type"] = type;
            // Appends to the array that rooms() created with the BoxCollider, so the collider
            // stays the first component.
            s_.plan.nodes[size_t(r.roomBox)].object["components"].push_back(std::move(comp));
        }
        return true;
    }

    // ---- content ---------------------------------------------------------------------------------

    // Tile layers and objects, below the rooms that hold them.
    bool content()
    {
        for (const FlatLayer& f : s_.flat) {
            // Compared by address: this is the very entry that rooms() stored, already turned into
            // nodes.
            if (&f == s_.roomsLayer)
                continue;
            if (f.layer->kind == TiledLayer::Kind::Tiles) {
                if (!tiles_.tileLayer(f))
                    return false;
            } else {
                // What is left here are object layers, since flatten() expands groups and refuses
                // image layers.
                for (const TiledObject& o : f.layer->objects)
                    if (!objects_.placeObject(f, o))
                        return false;
            }
        }
        return true;
    }

    // Must stay declared before objects_, which is given it on construction: members are built in
    // declaration order.
    detail::TileLayerImport tiles_;
    detail::ObjectImport objects_;
};

} // namespace

// The state lives for this call only and binds plan and error by reference, so the passes write
// straight into the caller's variables.
bool planTiledMap(const TiledMap& map, AssetDatabase& assets, const LayerTable& layers,
                  const RoomLayout& rooms, const std::string& rootPath, MapPlan& plan, std::string& error)
{
    ImportState state(map, assets, layers, rooms, rootPath, plan, error);
    if (!Importer(state).run())
        return false;
    // The scene's cameras paint behind the map; a colour chosen in the map editor is named, not lost.
    if (!map.backgroundColor.empty())
        Log::info(map.path + ": background colour " + map.backgroundColor +
                  " is not drawn: the scene's camera clears the screen (set its clear colour to match)");
    return true;
}

bool TiledImporter::planMapFile(AssetDatabase& assets, const LayerTable& layers, const std::string& mapPath,
                                const std::string& rootPath, MapPlan& plan, std::string& error) const
{
    Asset<TiledMap> map = assets.load<TiledMap>(mapPath, error);
    // An empty handle means the load failed; && then returns false without planning, and error
    // keeps the loader's text.
    return map && planTiledMap(*map, assets, layers, rooms_, rootPath, plan, error);
}

// Finds rooms purely by name and stops at the first missing number, so with rooms 0, 1 and 3 it
// returns two. A layout without a rooms layer succeeds with an empty result. After a failure, out
// still holds the rooms before the incomplete one.
bool collectImportedMap(const Object& mapRoot, ImportedMap& out, std::string& error)
{
    out = ImportedMap();
    const TiledImporter* importer = mapRoot.scene().service<TiledImporter>();
    if (!importer) {
        error = mapRoot.path() + ": this scene has no map importer";
        return false;
    }
    const RoomLayout& names = importer->rooms();
    if (names.layer.empty())
        return true;
    // The order here must match the found[0] to found[3] pushes below.
    const std::string* parts[4] = {&names.content, &names.background, &names.boundary, &names.box};
    for (int n = 0;; ++n) {
        Object* room = mapRoot.find(names.room + std::to_string(n));
        if (!room)
            return true;
        Object* found[4] = {};
        // All four parts are looked up before any is stored, which keeps the four lists the same
        // length and index n meaning room n in each.
        for (int i = 0; i < 4; ++i) {
            found[i] = room->find(*parts[i]);
            if (!found[i]) {
                error = room->path() + ": no child \"" + *parts[i] + "\"";
                return false;
            }
        }
        out.platforms.push_back(found[0]);
        out.backgrounds.push_back(found[1]);
        out.boundaries.push_back(found[2]);
        out.roomBoxes.push_back(found[3]);
    }
}

Object* loadTiledMap(Scene& scene, const std::string& mapPath, const std::string& name, std::string& error)
{
    // Wraps the map in a one-object scene document, so it goes through the same loader as a map
    // entry in a scene file.
    Json doc = {{"version", 1}, {"objects", Json::array({{{"map", mapPath}, {"name", name}}})}};
    Ref<Object> root;
    // The file's one top object is the newest root until its lifecycle runs (which may add others).
    if (!loadSceneObjects(scene, doc, mapPath, error, [&] { root = scene.root(scene.rootCount() - 1); }))
        return nullptr;
    return root.get();
}

void registerTiledTypes(TypeRegistry& types)
{
    types.add<TileMapRenderer>();
    types.add<TileAnimator>();
}

void registerTiledLoaders(AssetDatabase& assets)
{
    registerTiledMapLoader(assets);
}

bool RoomLayout::load(const AssetDatabase& assets, RoomLayout& out, std::string& error)
{
    // Starts from empty names: without a file or without a "rooms" entry, the empty `layer` means
    // maps have no rooms.
    out = RoomLayout();
    if (!assets.exists(kFile))
        return true;
    Json doc;
    if (!assets.readJson(kFile, doc, error))
        return false;
    auto fail = [&](const std::string& what) {
        error = std::string(kFile) + ": " + what;
        return false;
    };
    if (!doc.is_object() || !doc.contains("version") || doc["version"] != kVersion)
        return fail("version: expected " + std::to_string(kVersion));
    auto it = doc.find("rooms");
    if (it == doc.end())
        return true;
    if (!it->is_object())
        return fail("rooms: expected an object of names");
    // Serves twice: to read the names, and to recognise unknown keys afterwards. A new part of the
    // layout has to be added here to be accepted at all.
    const std::pair<const char*, std::string*> fields[] = {{"layer", &out.layer},
                                                           {"room", &out.room},
                                                           {"content", &out.content},
                                                           {"background", &out.background},
                                                           {"boundary", &out.boundary},
                                                           {"box", &out.box},
                                                           {"physicsLayer", &out.physicsLayer}};
    // Once "rooms" exists, every one of these names is required, "physicsLayer" included. A
    // failure partway leaves the earlier fields filled in.
    for (const auto& [key, field] : fields) {
        auto v = it->find(key);
        if (v == it->end() || !v->is_string() || v->get<std::string>().empty())
            return fail(std::string("rooms.") + key + ": expected a name");
        *field = v->get<std::string>();
    }
    // Refuses extra keys: a "doors" entry beside the seven names is an error instead of being
    // ignored.
    for (auto v = it->begin(); v != it->end(); ++v)
        if (std::none_of(std::begin(fields), std::end(fields),
                         [&](const auto& f) { return v.key() == f.first; }))
            return fail("rooms." + v.key() + ": not a part of a room's layout");
    return true;
}

bool installTiledImport(Scene& scene, std::string& error)
{
    RoomLayout rooms;
    if (!RoomLayout::load(scene.assets(), rooms, error))
        return false;
    installTiledImport(scene, std::move(rooms));
    return true;
}

void installTiledImport(Scene& scene, RoomLayout rooms)
{
    // Registered under the base type MapImporter; the cast back is valid because the object made
    // here is a TiledImporter.
    auto* importer = static_cast<TiledImporter*>(
        scene.addSystem<MapImporter>(std::make_unique<TiledImporter>(std::move(rooms))));
    // collectImportedMap looks the importer up under this concrete type to learn the room names.
    scene.setService<TiledImporter>(importer);
}

} // namespace eng
