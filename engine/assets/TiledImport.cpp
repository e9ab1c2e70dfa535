/*
 * Turns a parsed Tiled map into a MapPlan, a flat list of nodes that hold scene JSON and the index
 * of their parent. The Importer fixes the scale, flattens layer groups, makes the room nodes, then
 * adds tile layers and map objects under the room that holds them. Properties of objects and rooms
 * are written last, because a reference becomes a path and its target must already have a node.
 * Each step returns false with one error line and stops the rest. The functions after it merge
 * solid cells into boxes, run the importer, load a map as a one-object scene and collect the built
 * rooms.
 */
#include "engine/assets/TiledImport.h"

#include "engine/assets/SceneLoader.h"
#include "engine/core/Object.h"
#include "engine/core/Reflection.h"
#include "engine/core/Scene.h"
#include "engine/render/Sprite.h"
#include "engine/render/TileMapRenderer.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <numbers>
#include <unordered_map>

namespace eng {
namespace {

using Json = nlohmann::json;

constexpr const char* kRoomsLayer = "Rooms";
constexpr const char* kRoomBoxLayer = "Ignore Raycast";
// A map property such as "roomComponent.speed" gives every room's component a default for its
// field "speed". The final dot keeps the plain "roomComponent" property, which names the component
// type, from matching.
constexpr const char* kRoomFieldPrefix = "roomComponent.";

Json vec2(Vec2 v)
{
    return Json::array({v.x, v.y});
}

bool isWhole(double v)
{
    // The limit of 1e9 keeps a later conversion to a 32-bit int in range. 3.0 passes, while 3.5,
    // NaN and infinity do not.
    return std::isfinite(v) && v == std::floor(v) && std::abs(v) < 1e9;
}

// A layer as the importer sees it: groups flattened into their layers.
struct FlatLayer {
    // Points into the TiledMap, which has to outlive the importer.
    const TiledLayer* layer = nullptr;
    std::string name; // "Group/Layer" inside groups, for messages
    double offsetX = 0, offsetY = 0;
    TiledProperties properties; // the groups' and then its own
    float opacity = 1;
    bool visible = true;
    int order = 0; // place in the map's drawing order
};

// A room's world rectangle and the indices of its nodes in plan_.nodes, which stay -1 until
// rooms() has created them. Once rooms() has sorted the list, a room's number is also its place in
// rooms_.
struct Room {
    int number = 0;
    Vec2 min{0, 0}, max{0, 0};
    const TiledObject* object = nullptr;
    int node = -1, platforms = -1, background = -1, roomBox = -1;
    Vec2 centre() const { return (min + max) * 0.5f; }
    // The upper edges are left out so that neighbours do not both claim a shared edge: with rooms
    // from x 0 to 10 and from 10 to 20, a point at x = 10 is in the second.
    bool holds(Vec2 p) const { return p.x >= min.x && p.x < max.x && p.y >= min.y && p.y < max.y; }
};

// A map object with its node; its data is written once every node exists (refs need their paths).
struct Placed {
    enum class Kind { Instance, Zone, Marker, Prop };
    Kind kind = Kind::Marker;
    const TiledObject* object = nullptr;
    // Points into flat_, which no longer grows once objects are placed.
    const FlatLayer* layer = nullptr;
    int node = -1;
    // Relative to the room's centre, or to the map's own object when no room holds it.
    Vec2 local{0, 0};
    // The depth from the prefab's root, kept because the instance's position replaces the
    // prefab's.
    float z = 0;
    std::string prefab;
    // Props: the sprite, its mirroring and its scale.
    std::string sprite;
    bool flipX = false, flipY = false;
    Vec2 scale{1, 1};
};

struct TileSprite {
    std::string name;
    Asset<Sprite> sprite;
};

// Serves one run: run() empties the plan, but the layers, rooms and lookup tables gathered in the
// members are not reset. Everything except the root path is held by reference and must stay alive
// until run() returns.
class Importer {
public:
    Importer(const TiledMap& map, AssetDatabase& assets, const LayerTable& layers,
             const std::string& rootPath, MapPlan& plan, std::string& error)
        : map_(map), assets_(assets), layers_(layers), rootPath_(rootPath), plan_(plan), error_(error)
    {
    }

    bool run()
    {
        plan_ = MapPlan();
        // The order is fixed. rooms() keeps a pointer into flat_, so flattening must be complete;
        // content() sorts tiles and objects into rooms; the two fill steps turn object ids into
        // paths and need every node in place.
        return units() && flatten(map_.layers, "", 0, 0, TiledProperties(), 1, true) && rooms() &&
               content() && fillObjects() && fillRooms();
    }

private:
    // ---- messages and properties -------------------------------------------------------------

    bool fail(const std::string& where, const std::string& what)
    {
        // Returns false so that a caller can report and leave in one statement.
        error_ = where + ": " + what;
        return false;
    }
    std::string at(const FlatLayer& l) const { return map_.path + ": layer \"" + l.name + "\""; }
    std::string at(const FlatLayer& l, const TiledObject& o) const
    {
        return at(l) + ", object " + std::to_string(o.id);
    }

    static const char* typeOf(const Json& v)
    {
        return v.is_string()    ? "a string"
               : v.is_boolean() ? "true/false"
               : v.is_number()  ? "a number"
                                : "an object";
    }
    bool wrongType(const TiledProperty& p, const std::string& where, const char* expected)
    {
        return fail(where, "property \"" + p.name + "\": expected " + expected + ", got " + typeOf(p.value));
    }
    // A missing property counts as success and leaves out as it was. Callers therefore put the
    // default in first, and can read a layer's and then an object's properties into the same
    // variable so that the later one wins. The other getters work the same way.
    bool getString(const TiledProperties& props, const char* name, std::string& out, const std::string& where)
    {
        const TiledProperty* p = props.find(name);
        if (!p)
            return true;
        if (!p->value.is_string())
            return wrongType(*p, where, "a string");
        out = p->value.get<std::string>();
        return true;
    }
    bool getBool(const TiledProperties& props, const char* name, bool& out, const std::string& where)
    {
        const TiledProperty* p = props.find(name);
        if (!p)
            return true;
        if (!p->value.is_boolean())
            return wrongType(*p, where, "true or false");
        out = p->value.get<bool>();
        return true;
    }
    bool getNumber(const TiledProperties& props, const char* name, double& out, const std::string& where)
    {
        const TiledProperty* p = props.find(name);
        if (!p)
            return true;
        if (!p->value.is_number())
            return wrongType(*p, where, "a number");
        out = p->value.get<double>();
        return true;
    }
    bool getInt(const TiledProperties& props, const char* name, int& out, const std::string& where)
    {
        const TiledProperty* p = props.find(name);
        if (!p)
            return true;
        // A number stored as 3.0 is accepted as well as 3, since only the value is checked and not
        // how it was written.
        if (!p->value.is_number() || !isWhole(p->value.get<double>()))
            return wrongType(*p, where, "a whole number");
        out = int(p->value.get<double>());
        return true;
    }

    // A property's value as scene data: refs become paths, files asset paths, colours "#rrggbbaa".
    bool value(const TiledProperty& p, const std::string& where, Json& out)
    {
        if (p.type == "object") {
            if (!p.value.is_number() || !isWhole(p.value.get<double>()))
                return wrongType(p, where, "an object id");
            const int id = int(p.value.get<double>());
            // Id 0 is Tiled's way of saying that no object is chosen, so it becomes null and is
            // not an error.
            if (id == 0) {
                out = nullptr;
                return true;
            }
            // The table holds rooms and placed objects, so a reference may point forward in the
            // map, but only once content() has run.
            auto it = idToNode_.find(id);
            if (it == idToNode_.end())
                return fail(where, "property \"" + p.name + "\": no object with id " + std::to_string(id));
            const MapNode& target = plan_.nodes[size_t(it->second)];
            const std::string& name = target.object["name"].get_ref<const std::string&>();
            // A path finds a child by name, and siblings_ remembers the first node of each name.
            // If two objects called "Door" share a parent, a reference to the second would lead to
            // the first, so it is refused. The index is parent + 1 because top nodes have parent
            // -1.
            if (siblings_[size_t(target.parent + 1)][name] != it->second)
                return fail(where, "property \"" + p.name + "\": object " + std::to_string(id) +
                                       " shares its path " + path(it->second) +
                                       " with an earlier object: give it a name of its own");
            out = path(it->second);
            return true;
        }
        if (p.type == "color" && p.value.is_string()) {
            std::string s = p.value.get<std::string>();
            // An empty colour becomes fully transparent. The nine-character form has its alpha
            // moved to the end: "#80ff0000" turns into "#ff000080". A "#rrggbb" value passes
            // through unchanged.
            if (s.empty())
                s = "#00000000";
            else if (s.size() == 9 && s[0] == '#') // Tiled writes #AARRGGBB
                s = "#" + s.substr(3) + s.substr(1, 2);
            out = s;
            return true;
        }
        if (p.type == "file" && p.value.is_string()) {
            const std::string& s = p.value.get_ref<const std::string&>();
            // Tiled stores file paths relative to the map, so they are rewritten from the map's
            // own path; an empty one stays empty.
            out = s.empty() ? s : tiledRelativePath(map_.path, s);
            return true;
        }
        out = p.value;
        return true;
    }

    // ---- nodes -----------------------------------------------------------------------------------

    int addNode(int parent, Json object, std::string where)
    {
        const int index = int(plan_.nodes.size());
        // With n nodes so far, the new one gets index n and its future children use slot n + 1, so
        // n + 2 slots are needed. Slot 0 is for the top nodes.
        siblings_.resize(plan_.nodes.size() + 2);
        // emplace keeps an existing entry, so the first node of a name stays the one its path
        // means. The name has to be read here, before the object is moved into the plan; each
        // object passed in needs a "name" string.
        siblings_[size_t(parent + 1)].emplace(object["name"].get<std::string>(), index);
        plan_.nodes.push_back(MapNode{parent, std::move(object), std::move(where)});
        return index;
    }

    // Climbs the parents up to the map's root path, so it depends on names that no longer change
    // after addNode.
    std::string path(int node) const
    {
        const MapNode& n = plan_.nodes[size_t(node)];
        return (n.parent < 0 ? rootPath_ : path(n.parent)) + "/" + n.object["name"].get<std::string>();
    }

    // ---- geometry --------------------------------------------------------------------------------

    Vec2 toWorld(double px, double py) const
    {
        // Tiled measures y down from the top edge and the world measures it up from the bottom.
        // With a map 320 pixels high, a scale of 1/16 and origin (0, 0), pixel (32, 288) lands at
        // (2, 2).
        return origin_ + Vec2(float(px * scale_), float((heightPx_ - py) * scale_));
    }

    // A point given from (x, y) in the object's own frame, turned with it (clockwise, y down).
    static void turn(double x, double y, double dx, double dy, double degrees, double& ox, double& oy)
    {
        // Tiled turns an object about its own position and not its centre, so any other point of
        // it must be turned along. With 90 degrees, an offset of (10, 0) becomes (0, 10), which is
        // 10 pixels down the map.
        const double a = degrees * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
        ox = x + dx * c - dy * s;
        oy = y + dx * s + dy * c;
    }

    // Where rooms overlap, the lowest number wins, as rooms_ is sorted by number. The pointer
    // stays valid because rooms_ is not changed after rooms().
    const Room* roomAt(Vec2 p) const
    {
        for (const Room& r : rooms_)
            if (r.holds(p))
                return &r;
        return nullptr;
    }

    bool units()
    {
        const TiledProperties& props = map_.properties;
        const TiledProperty* ppu = props.find("pixelsPerUnit");
        const TiledProperty* upt = props.find("unitsPerTile");
        if (ppu && upt)
            return fail(map_.path, "set the map property \"pixelsPerUnit\" or \"unitsPerTile\", not both");
        // Both reads can share v because at most one of the two properties is set; with neither,
        // the default pixels per unit remains.
        double v = kPixelsPerUnit;
        if (!getNumber(props, "pixelsPerUnit", v, map_.path) ||
            !getNumber(props, "unitsPerTile", v, map_.path))
            return false;
        // Written as !(v > 0) so that NaN is refused along with zero and negative values, before v
        // is divided by or used as a scale.
        if (!(v > 0) || !std::isfinite(v))
            return fail(map_.path, std::string("map property \"") + (upt ? "unitsPerTile" : "pixelsPerUnit") +
                                       "\": expected a number above 0");
        // The two properties work in opposite directions. One unit per 16-pixel tile gives 1 / 16
        // = 0.0625, and 32 pixels per unit gives 1 / 32 = 0.03125. The tile width sets the scale
        // for both axes.
        scale_ = upt ? v / map_.tileWidth : 1.0 / v;
        double ox = 0, oy = 0;
        if (!getNumber(props, "originX", ox, map_.path) || !getNumber(props, "originY", oy, map_.path))
            return false;
        origin_ = Vec2(float(ox), float(oy));
        heightPx_ = double(map_.height) * map_.tileHeight;
        return true;
    }

    // Walks the layers depth first in the map's order and passes a group's state down: offsets add
    // up, opacities multiply (0.5 inside 0.5 gives 0.25), one hidden group hides everything in it,
    // and a layer's own property replaces one inherited by the same name.
    bool flatten(const std::vector<TiledLayer>& list, const std::string& prefix, double offX, double offY,
                 const TiledProperties& inherited, float opacity, bool visible)
    {
        for (const TiledLayer& l : list) {
            FlatLayer f;
            f.layer = &l;
            f.name = prefix.empty() ? l.name : prefix + "/" + l.name;
            f.offsetX = offX + l.offsetX;
            f.offsetY = offY + l.offsetY;
            f.properties = inherited;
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
            // Groups take no number of their own: a group of two layers followed by a third gives
            // 0, 1 and 2. This becomes the default orderInLayer of tiles and props.
            f.order = int(flat_.size());
            flat_.push_back(std::move(f));
        }
        return true;
    }

    // ---- rooms -----------------------------------------------------------------------------------

    bool rooms()
    {
        for (const FlatLayer& f : flat_) {
            // Compares the layer's own name and not its path, so the rooms layer may sit inside a
            // group.
            if (f.layer->name != kRoomsLayer)
                continue;
            if (f.layer->kind != TiledLayer::Kind::Objects)
                return fail(at(f), "the rooms layer must be an object layer");
            if (roomsLayer_)
                return fail(at(f), "a second \"Rooms\" layer (the first is \"" + roomsLayer_->name + "\")");
            roomsLayer_ = &f;
        }
        // A map without rooms is valid; its tiles and objects then go directly below the map's
        // object.
        if (!roomsLayer_)
            return true;
        const FlatLayer& f = *roomsLayer_;
        int numbered = 0;
        for (const TiledObject& o : f.layer->objects) {
            const std::string where = at(f, o);
            if (o.shape != TiledObject::Shape::Rectangle || !(o.width > 0) || !(o.height > 0))
                return fail(where, "a room must be a rectangle with a width and a height");
            if (o.rotation != 0)
                return fail(where, "a room cannot be rotated");
            Room r;
            r.object = &o;
            // The rectangle's position is its top left corner with y down, so the world minimum
            // comes from the bottom edge, y + height, and the maximum from the top edge.
            const double x = o.x + f.offsetX, y = o.y + f.offsetY;
            r.min = toWorld(x, y + o.height);
            r.max = toWorld(x + o.width, y);
            r.number = -1;
            if (!getInt(o.properties, "room", r.number, where))
                return false;
            numbered += o.properties.find("room") != nullptr;
            rooms_.push_back(r);
        }
        const int n = int(rooms_.size());
        // Rooms are numbered either all by hand or all by position; a mixture is refused at the
        // first room without a number.
        if (numbered > 0 && numbered < n) {
            for (const Room& r : rooms_)
                if (!r.object->properties.find("room"))
                    return fail(at(f, *r.object),
                                "no \"room\" property, while other rooms are numbered by theirs");
        }
        if (numbered == 0) {
            // Counts from the bottom up, then from left to right: rooms with their lower corners
            // at (0, 0), (20, 0) and (0, 12) become 0, 1 and 2. Equal corners keep the map's
            // order. Moving a room in the map can therefore renumber others.
            std::stable_sort(rooms_.begin(), rooms_.end(), [](const Room& a, const Room& b) {
                return a.min.y != b.min.y ? a.min.y < b.min.y : a.min.x < b.min.x;
            });
            for (int i = 0; i < n; ++i)
                rooms_[size_t(i)].number = i;
        } else {
            // With n rooms, n numbers in the range 0 to n - 1 and no duplicates leave no gap.
            // collectImportedMap counts on this, as it stops at the first missing number.
            std::vector<const Room*> byNumber(size_t(n), nullptr);
            for (const Room& r : rooms_) {
                if (r.number < 0 || r.number >= n)
                    return fail(at(f, *r.object), "room " + std::to_string(r.number) + ": expected 0 to " +
                                                      std::to_string(n - 1) +
                                                      " (rooms are numbered without gaps)");
                if (const Room* other = byNumber[size_t(r.number)])
                    return fail(at(f, *r.object), "room " + std::to_string(r.number) + " is also object " +
                                                      std::to_string(other->object->id));
                byNumber[size_t(r.number)] = &r;
            }
            std::sort(rooms_.begin(), rooms_.end(),
                      [](const Room& a, const Room& b) { return a.number < b.number; });
        }

        // The layer is written only when the project's layer table has it, so a map also loads in
        // a project without that layer.
        const bool hasRoomLayer = layers_.find(kRoomBoxLayer) >= 0;
        for (Room& r : rooms_) {
            const std::string where = at(f, *r.object);
            const Vec2 size = r.max - r.min;
            Json box = {{"type", "BoxCollider"}, {"isTrigger", true}, {"size", vec2(size)}};
            // The room's node stands at the centre of its rectangle, and so does the collider box,
            // which has no offset. Positions below the room are therefore relative to the centre.
            r.node = addNode(
                -1, {{"name", "Room" + std::to_string(r.number)}, {"position", vec2(r.centre())}}, where);
            r.platforms = addNode(r.node, {{"name", "Platforms"}}, where);
            r.background = addNode(r.node, {{"name", "Background"}}, where);
            // Boundary starts inactive and RoomBox active, with the same trigger box. The names of
            // the four children are looked up again by collectImportedMap, so both places must
            // change together.
            Json boundary = {{"name", "Boundary"}, {"active", false}, {"components", Json::array({box})}};
            Json roomBox = {{"name", "RoomBox"}, {"components", Json::array({box})}};
            if (hasRoomLayer) {
                boundary["layer"] = kRoomBoxLayer;
                roomBox["layer"] = kRoomBoxLayer;
            }
            addNode(r.node, std::move(boundary), where);
            r.roomBox = addNode(r.node, std::move(roomBox), where);
            // A reference to the room's rectangle in Tiled leads to the room's node.
            if (!idToNode_.emplace(r.object->id, r.node).second)
                return fail(where, "object id " + std::to_string(r.object->id) + " is used twice");
        }
        plan_.roomCount = n;
        return true;
    }

    // The room component of every RoomBox, once all nodes have paths.
    bool fillRooms()
    {
        if (!roomsLayer_)
            return true;
        std::string type;
        if (!getString(map_.properties, "roomComponent", type, map_.path))
            return false;
        // Fields set on the map apply to every room. Each room starts from a copy and its own
        // properties replace fields of the same name.
        Json defaults = Json::object();
        for (const TiledProperty& p : map_.properties.list)
            if (p.name.rfind(kRoomFieldPrefix, 0) == 0) {
                if (type.empty())
                    return fail(map_.path,
                                "map property \"" + p.name + "\": no \"roomComponent\" to set it on");
                Json v;
                if (!value(p, map_.path, v))
                    return false;
                defaults[p.name.substr(std::string(kRoomFieldPrefix).size())] = std::move(v);
            }
        for (const Room& r : rooms_) {
            const std::string where = at(*roomsLayer_, *r.object);
            Json comp = defaults;
            // The properties are checked even when the map names no component, so a stray one is
            // reported and not dropped.
            for (const TiledProperty& p : r.object->properties.list) {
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
            if (type.empty())
                continue;
            // Written after the properties, so a property called "type" cannot change which
            // component is made.
            comp["type"] = type;
            plan_.nodes[size_t(r.roomBox)].object["components"].push_back(std::move(comp));
        }
        return true;
    }

    // ---- layers ----------------------------------------------------------------------------------

    bool content()
    {
        for (const FlatLayer& f : flat_) {
            if (&f == roomsLayer_)
                continue;
            // Groups and image layers were dealt with in flatten, so a layer that is not made of
            // tiles holds objects.
            if (f.layer->kind == TiledLayer::Kind::Tiles) {
                if (!tileLayer(f))
                    return false;
            } else {
                for (const TiledObject& o : f.layer->objects)
                    if (!placeObject(f, o))
                        return false;
            }
        }
        return true;
    }

    bool tileSprite(uint32_t gid, const std::string& where, const TileSprite*& out)
    {
        // The mirroring bits are masked off, so all orientations of a tile share one entry. The
        // returned pointer stays good while more tiles are added, because an unordered_map does
        // not move its elements when it grows.
        const uint32_t id = gid & kTiledGidMask;
        if (auto it = tileSprites_.find(id); it != tileSprites_.end()) {
            out = &it->second;
            return true;
        }
        const TiledTileset* set = map_.tilesetFor(id);
        if (!set)
            return fail(where, "tile id " + std::to_string(id) + " belongs to no tile set of the map");
        const int local = int(id - set->firstGid);
        const std::string tileWhere =
            where + ": tile set \"" + set->label() + "\", tile " + std::to_string(local);
        // The sprite name is a prefix plus the tile's name. A tile in the set "cave" with the
        // class "rock" gives "cave/rock"; "atlasPrefix" on the set replaces "cave/", and "sprite"
        // on the tile replaces "rock".
        std::string prefix = set->name + "/";
        if (!getString(set->properties, "atlasPrefix", prefix, tileWhere))
            return false;
        std::string name;
        if (const TiledTile* t = set->tile(local)) {
            name = t->className;
            if (!getString(t->properties, "sprite", name, tileWhere))
                return false;
        }
        if (name.empty())
            return fail(tileWhere, "no \"sprite\" property or class names its sprite");
        TileSprite ts;
        ts.name = prefix + name;
        std::string err;
        ts.sprite = assets_.load<Sprite>(ts.name, err);
        if (!ts.sprite)
            return fail(tileWhere, "sprite \"" + ts.name + "\": " + err);
        out = &tileSprites_.emplace(id, std::move(ts)).first->second;
        return true;
    }

    static int cellFlags(uint32_t gid)
    {
        return ((gid & kTiledFlipD) ? TileMapRenderer::kFlipDiagonal : 0) |
               ((gid & kTiledFlipH) ? TileMapRenderer::kFlipX : 0) |
               ((gid & kTiledFlipV) ? TileMapRenderer::kFlipY : 0);
    }

    // Makes one object for each room the layer has tiles in, and one more for tiles outside all
    // rooms. Each covers just the smallest grid around its own cells and carries the renderer, the
    // merged colliders or both.
    bool tileLayer(const FlatLayer& f)
    {
        const std::string where = at(f);
        const TiledLayer& l = *f.layer;
        std::string physics, material, sorting = "Default";
        int order = f.order;
        bool background = false;
        if (!getString(f.properties, "physicsLayer", physics, where) ||
            !getString(f.properties, "material", material, where) ||
            !getString(f.properties, "sortingLayer", sorting, where) ||
            !getInt(f.properties, "orderInLayer", order, where) ||
            !getBool(f.properties, "background", background, where))
            return false;
        if (!physics.empty() && layers_.find(physics) < 0)
            return fail(where, "unknown physics layer \"" + physics +
                                   "\" (expected a layer of settings/physics.json)");
        // A hidden layer with a physics layer still yields its colliders, which allows invisible
        // walls. Without one there is nothing to make.
        const bool draws = f.visible;
        if (!draws && physics.empty())
            return true;

        // The filled cells, by the room that holds each cell's centre (the last bucket: no room).
        const int w = l.width, h = l.height;
        std::vector<std::vector<int>> buckets(rooms_.size() + 1);
        for (int r = 0; r < h; ++r)
            for (int c = 0; c < w; ++c) {
                const uint32_t gid = l.cells[size_t(r) * size_t(w) + size_t(c)];
                if ((gid & kTiledGidMask) == 0)
                    continue;
                const TileSprite* ts = nullptr;
                // Called for every filled cell, drawn or not, so that a bad tile is reported with
                // its cell. It also fills tileSprites_, which the palette below reads with at()
                // and without another check.
                if (!tileSprite(gid, where + ", cell (" + std::to_string(c) + ", " + std::to_string(r) + ")",
                                ts))
                    return false;
                // The centre decides, layer offset included, so a tile that straddles two rooms
                // goes to one of them whole.
                const Vec2 centre =
                    toWorld((c + 0.5) * map_.tileWidth + f.offsetX, (r + 0.5) * map_.tileHeight + f.offsetY);
                const Room* room = roomAt(centre);
                buckets[room ? size_t(room - rooms_.data()) : rooms_.size()].push_back(r * w + c);
            }

        for (size_t b = 0; b < buckets.size(); ++b) {
            if (buckets[b].empty())
                continue;
            const Room* room = b < rooms_.size() ? &rooms_[b] : nullptr;
            // Grid rows count from the bottom in the world.
            int c0 = w, c1 = -1, r0 = h, r1 = -1;
            for (int i : buckets[b]) {
                // Turns a stored index into column and row from the bottom. In a layer 20 wide and
                // 10 high, index 25 is column 5 of stored row 1, which is row 10 - 1 - 1 = 8.
                const int c = i % w, row = h - 1 - i / w;
                c0 = std::min(c0, c);
                c1 = std::max(c1, c);
                r0 = std::min(r0, row);
                r1 = std::max(r1, row);
            }
            const int cols = c1 - c0 + 1, rows = r1 - r0 + 1;
            std::vector<int> cells(size_t(cols) * size_t(rows), 0);
            std::vector<uint8_t> solid(cells.size(), 0);
            std::vector<uint32_t> paletteIds;
            Json sprites = Json::array();
            for (int i : buckets[b]) {
                const uint32_t gid = l.cells[size_t(i)];
                const uint32_t id = gid & kTiledGidMask;
                auto it = std::find(paletteIds.begin(), paletteIds.end(), id);
                if (it == paletteIds.end()) {
                    paletteIds.push_back(id);
                    sprites.push_back(tileSprites_.at(id).name);
                    it = paletteIds.end() - 1;
                }
                // The same cell inside the cropped grid: with r0 = 6, c0 = 3 and 4 columns, row 8
                // and column 5 give (8 - 6) * 4 + (5 - 3) = 10.
                const size_t cell = size_t(h - 1 - i / w - r0) * size_t(cols) + size_t(i % w - c0);
                // Palette numbers start at 1 because 0 marks an empty cell; the third distinct
                // tile found is stored as 3, combined with its mirroring flags.
                cells[cell] = int(it - paletteIds.begin() + 1) | cellFlags(gid);
                solid[cell] = 1;
            }
            // The lower left corner of the cropped grid. Its bottom edge lies h - r0 rows below
            // the layer's top: with h = 10 and r0 = 6 that is 4 tile heights.
            const Vec2 corner =
                toWorld(c0 * map_.tileWidth + f.offsetX, (h - r0) * map_.tileHeight + f.offsetY);
            const Vec2 cellSize(float(map_.tileWidth * scale_), float(map_.tileHeight * scale_));
            // Platforms and Background have no position of their own, so an offset from the room's
            // centre is right below either of them.
            Json obj = {{"name", l.name}, {"position", vec2(corner - (room ? room->centre() : Vec2(0, 0)))}};
            Json comps = Json::array();
            if (draws) {
                Json tint = Json::array({1, 1, 1, f.opacity});
                if (!l.tintColor.empty() && !parseTint(l.tintColor, f.opacity, tint))
                    return fail(where, "tintcolor \"" + l.tintColor + "\": expected #rrggbb or #aarrggbb");
                comps.push_back({{"type", "TileMapRenderer"},
                                 {"columns", cols},
                                 {"rows", rows},
                                 {"cellSize", vec2(cellSize)},
                                 {"pixelSize", float(scale_)},
                                 {"sprites", std::move(sprites)},
                                 {"cells", std::move(cells)},
                                 {"color", std::move(tint)},
                                 {"sortingLayer", sorting},
                                 {"orderInLayer", order}});
            }
            if (!physics.empty()) {
                obj["layer"] = physics;
                rects_.clear();
                mergeSolidCells(solid, cols, rows, rects_);
                for (const CellRect& rc : rects_) {
                    // A collider's offset points to its centre, counted from the grid's lower left
                    // corner: a box at column 2 that is 3 cells wide has its centre at 3.5 cell
                    // widths.
                    Json box = {{"type", "BoxCollider"},
                                {"size", vec2(Vec2(float(rc.w), float(rc.h)) * cellSize)},
                                {"offset", vec2((Vec2(float(rc.x), float(rc.y)) +
                                                 Vec2(float(rc.w), float(rc.h)) * 0.5f) *
                                                cellSize)}};
                    if (!material.empty())
                        box["material"] = material;
                    comps.push_back(std::move(box));
                }
            }
            obj["components"] = std::move(comps);
            // "background" chooses between the room's two containers and has no effect on tiles
            // outside all rooms.
            addNode(room ? (background ? room->background : room->platforms) : -1, std::move(obj), where);
        }
        return true;
    }

    // The eight-digit form starts with alpha. "#80ff0000" at opacity 0.5 gives red 1, green and
    // blue 0, and alpha 128 / 255 * 0.5, about 0.25. The digits are checked first because stoi
    // would throw on other characters.
    static bool parseTint(const std::string& s, float opacity, Json& out)
    {
        if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
            return false;
        for (size_t i = 1; i < s.size(); ++i)
            if (!std::isxdigit(static_cast<unsigned char>(s[i])))
                return false;
        auto byte = [&](size_t i) { return float(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
        const size_t rgb = s.size() == 9 ? 3 : 1;
        const float a = s.size() == 9 ? byte(1) : 1.0f;
        out = Json::array({byte(rgb), byte(rgb + 2), byte(rgb + 4), a * opacity});
        return true;
    }

    // ---- objects ---------------------------------------------------------------------------------

    static const char* shapeName(TiledObject::Shape s)
    {
        switch (s) {
        case TiledObject::Shape::Ellipse:
            return "ellipse";
        case TiledObject::Shape::Polygon:
            return "polygon";
        case TiledObject::Shape::Polyline:
            return "polyline";
        case TiledObject::Shape::Text:
            return "text";
        default:
            return "this";
        }
    }

    // Decides what an object becomes, its anchor point and its room, then adds a node that holds
    // only the name. A class makes it a prefab instance whatever its shape; otherwise a rectangle
    // is a zone, a point a marker and a tile a prop. The remaining data waits for fillObjects.
    bool placeObject(const FlatLayer& f, const TiledObject& o)
    {
        const std::string where = at(f, o);
        if (!o.templateFile.empty())
            return fail(where, "comes from the template \"" + o.templateFile +
                                   "\": templates are not read (detach the object from it in Tiled)");
        Placed p;
        p.object = &o;
        p.layer = &f;
        const double x = o.x + f.offsetX, y = o.y + f.offsetY;
        double px = x, py = y;
        // Tiled anchors a tile object at its bottom left and other boxes at their top left, so the
        // centre is half a height up (-1) or down (1) from the anchor, turned with the object.
        auto centre = [&](double down) { turn(x, y, o.width / 2, down * o.height / 2, o.rotation, px, py); };
        std::string name = o.name;
        if (!o.className.empty()) {
            p.kind = Placed::Kind::Instance;
            const std::string& c = o.className;
            // Keep this rule the same as in SceneReadJob's ReadList, or an asynchronous load reads
            // the wrong files ahead.
            const bool isPath = c.find('/') != std::string::npos ||
                                (c.size() > 5 && c.compare(c.size() - 5, 5, ".json") == 0);
            p.prefab = isPath ? c : "prefabs/" + c + ".json";
            std::string err;
            Asset<Prefab> prefab = assets_.load<Prefab>(p.prefab, err);
            // Tells a misspelt class, where no file exists, from a prefab that exists but failed
            // to load.
            if (!prefab && !std::filesystem::exists(assets_.resolve(p.prefab)))
                return fail(where, "class \"" + c + "\": unknown prefab (no file " + p.prefab + ")");
            if (!prefab)
                return fail(where, "class \"" + c + "\": prefab " + err);
            const Json root = prefab->root.is_object() ? prefab->root.value("root", Json()) : Json();
            if (name.empty())
                name = root.is_object() && root.contains("name") && root["name"].is_string()
                           ? root["name"].get<std::string>()
                           : "Object";
            if (root.is_object() && root.contains("position") && root["position"].is_array() &&
                root["position"].size() == 3 && root["position"][2].is_number())
                p.z = root["position"][2].get<float>();
            // Points, polygons and polylines keep their own position as the anchor.
            if (o.shape == TiledObject::Shape::Tile)
                centre(-1);
            else if (o.shape != TiledObject::Shape::Point && o.shape != TiledObject::Shape::Polygon &&
                     o.shape != TiledObject::Shape::Polyline)
                centre(1);
        } else if (o.shape == TiledObject::Shape::Rectangle) {
            if (!(o.width > 0) || !(o.height > 0))
                return fail(where, "a zone needs a width and a height");
            p.kind = Placed::Kind::Zone;
            centre(1);
            // The id makes the default name differ between zones, so that references to them have
            // distinct paths.
            if (name.empty())
                name = "Zone" + std::to_string(o.id);
        } else if (o.shape == TiledObject::Shape::Point) {
            p.kind = Placed::Kind::Marker;
            if (name.empty())
                name = "Marker" + std::to_string(o.id);
        } else if (o.shape == TiledObject::Shape::Tile) {
            p.kind = Placed::Kind::Prop;
            const TileSprite* ts = nullptr;
            if (!tileSprite(o.gid, where, ts))
                return false;
            const Sprite& s = *ts->sprite;
            const Vec2 size = s.worldSize();
            // The sprite's size is divided by below, so zero must be ruled out here.
            if (!(size.x > 0) || !(size.y > 0) || !(o.width > 0) || !(o.height > 0))
                return fail(where, "a tile object needs a size, and its sprite \"" + ts->name + "\" too");
            p.sprite = ts->name;
            p.flipX = (o.gid & kTiledFlipH) != 0;
            p.flipY = (o.gid & kTiledFlipV) != 0;
            // The sprite's pivot within the tile's rectangle, which grows up from (x, y); mirroring in
            // Tiled keeps the rectangle, the renderer mirrors about the pivot.
            const double pu = p.flipX ? 1 - s.pivot.x : s.pivot.x, pv = p.flipY ? 1 - s.pivot.y : s.pivot.y;
            // A pivot at x = 0.25 becomes 0.75 when mirrored, so it stays over the same part of
            // the picture. The height is negative because the rectangle extends upward while y
            // counts down.
            turn(x, y, pu * o.width, -pv * o.height, o.rotation, px, py);
            // Stretches the sprite to the size drawn in Tiled: 32 pixels at 1/16 unit each are 2
            // units, so a sprite 1 unit wide gets a scale of 2.
            p.scale = Vec2(float(o.width * scale_) / size.x, float(o.height * scale_) / size.y);
            if (name.empty())
                name = "Prop" + std::to_string(o.id);
        } else {
            return fail(where,
                        std::string(shapeName(o.shape)) +
                            " objects are not imported without a class: use a rectangle (zone), a point "
                            "(marker), a tile (prop) or a class naming a prefab");
        }

        bool background = false;
        if (!getBool(f.properties, "background", background, where) ||
            !getBool(o.properties, "background", background, where))
            return false;
        const Vec2 world = toWorld(px, py);
        // The anchor picks the room: the centre for zones, the pivot for props. An object may
        // therefore reach beyond its room's edges.
        const Room* room = roomAt(world);
        p.local = world - (room ? room->centre() : Vec2(0, 0));
        p.node =
            addNode(room ? (background ? room->background : room->platforms) : -1, {{"name", name}}, where);
        // Room rectangles share this table, so an id used by both a room and an object is refused
        // too.
        if (!idToNode_.emplace(o.id, p.node).second)
            return fail(where, "object id " + std::to_string(o.id) + " is used twice");
        placed_.push_back(std::move(p));
        return true;
    }

    bool fillObjects()
    {
        for (const Placed& p : placed_) {
            const TiledObject& o = *p.object;
            const std::string where = at(*p.layer, o);
            // The reference stays valid because no nodes are added during this step.
            Json& j = plan_.nodes[size_t(p.node)].object;
            if (p.kind == Placed::Kind::Instance) {
                j["prefab"] = p.prefab;
                j["position"] = Json::array({p.local.x, p.local.y, p.z});
            } else {
                j["position"] = vec2(p.local);
            }
            // Tiled turns clockwise with y down; the world has y up, so the angle changes its
            // sign.
            if (o.rotation != 0)
                j["rotation"] = -o.rotation;
            if (!(p.kind == Placed::Kind::Instance ? instanceProperties(p, j, where)
                                                   : plainProperties(p, j, where)))
                return false;
        }
        return true;
    }

    // Sorts an instance's properties by their names. One with a colon is an override as written,
    // "Health.max" becomes ":Health.max" on the prefab's root, and tag, layer and active go on the
    // object itself. Other names are errors, except "background", which placeObject has already
    // used.
    bool instanceProperties(const Placed& p, Json& j, const std::string& where)
    {
        Json overrides = Json::object();
        for (const TiledProperty& prop : p.object->properties.list) {
            if (prop.name == "background")
                continue;
            Json v;
            if (!value(prop, where, v))
                return false;
            if (prop.name.find(':') != std::string::npos)
                overrides[prop.name] = std::move(v);
            else if (prop.name.find('.') != std::string::npos)
                overrides[":" + prop.name] = std::move(v);
            else if (prop.name == "tag" || prop.name == "layer" || prop.name == "active")
                j[prop.name] = std::move(v);
            else
                return fail(where,
                            "property \"" + prop.name +
                                "\": expected \"Component.field\", \"child/path:Component.field\", \"tag\", "
                                "\"layer\" or \"active\"");
        }
        if (!overrides.empty())
            j["overrides"] = std::move(overrides);
        return true;
    }

    // Builds the components of zones, props and markers. Tag, layer and active go on the object;
    // other properties become fields of the single component named by "component", and without
    // that name they are errors.
    bool plainProperties(const Placed& p, Json& j, const std::string& where)
    {
        const TiledProperties& props = p.object->properties;
        Json comps = Json::array();
        if (p.kind == Placed::Kind::Zone)
            comps.push_back(
                {{"type", "BoxCollider"},
                 {"isTrigger", true},
                 {"size", vec2(Vec2(float(p.object->width * scale_), float(p.object->height * scale_)))}});
        if (p.kind == Placed::Kind::Prop) {
            std::string sorting = "Default";
            int order = p.layer->order;
            // Later reads win: the object's own sorting properties come before its layer's, and
            // those before the map's drawing order.
            if (!getString(p.layer->properties, "sortingLayer", sorting, where) ||
                !getInt(p.layer->properties, "orderInLayer", order, where) ||
                !getString(props, "sortingLayer", sorting, where) ||
                !getInt(props, "orderInLayer", order, where))
                return false;
            j["scale"] = vec2(p.scale);
            comps.push_back({{"type", "SpriteRenderer"},
                             {"sprite", p.sprite},
                             {"flipX", p.flipX},
                             {"flipY", p.flipY},
                             {"color", Json::array({1, 1, 1, p.layer->opacity})},
                             {"sortingLayer", sorting},
                             {"orderInLayer", order}});
        }
        std::string component;
        if (!getString(props, "component", component, where))
            return false;
        Json fields = Json::object();
        for (const TiledProperty& prop : props.list) {
            const std::string& n = prop.name;
            // The sorting names are used up only for props; on a zone or marker they are treated
            // as fields of the named component.
            if (n == "background" || n == "component" ||
                (p.kind == Placed::Kind::Prop && (n == "sortingLayer" || n == "orderInLayer")))
                continue;
            Json v;
            if (!value(prop, where, v))
                return false;
            if (n == "tag" || n == "layer" || n == "active")
                j[n] = std::move(v);
            else if (component.empty())
                return fail(where,
                            "property \"" + n + "\": no \"component\" property names the component it sets");
            else
                fields[n] = std::move(v);
        }
        if (!component.empty()) {
            // Set after the fields so that a property named "type" cannot replace the component's
            // name.
            fields["type"] = component;
            comps.push_back(std::move(fields));
        }
        if (!comps.empty())
            j["components"] = std::move(comps);
        return true;
    }

    const TiledMap& map_;
    AssetDatabase& assets_;
    const LayerTable& layers_;
    std::string rootPath_;
    MapPlan& plan_;
    std::string& error_;

    double scale_ = 1.0 / kPixelsPerUnit; // world units per map pixel
    Vec2 origin_{0, 0};
    double heightPx_ = 0;
    // Must not grow after flatten(), since roomsLayer_ and every Placed::layer point into it.
    std::vector<FlatLayer> flat_;
    const FlatLayer* roomsLayer_ = nullptr;
    std::vector<Room> rooms_;
    std::vector<Placed> placed_;
    // Tiled object id to node index, for rooms and placed objects alike.
    std::unordered_map<int, int> idToNode_;
    std::vector<std::unordered_map<std::string, int>> siblings_; // per parent node + 1: first node by name
    std::unordered_map<uint32_t, TileSprite> tileSprites_;
    // Reused between tile objects to save allocations; mergeSolidCells empties it first.
    std::vector<CellRect> rects_;
};

} // namespace

// Covers the solid cells with rectangles that do not overlap, taking the widest run from each free
// cell and then adding rows while the full width fits. In a grid of three columns with rows 1 1 0
// and 1 1 1, the result is a 2 by 2 box at (0, 0) and a single cell at (2, 1). The greedy choice
// need not give the fewest boxes. A grid with too few cells or no size gives none.
void mergeSolidCells(const std::vector<uint8_t>& solid, int columns, int rows, std::vector<CellRect>& out)
{
    out.clear();
    if (columns <= 0 || rows <= 0 || solid.size() < size_t(columns) * size_t(rows))
        return;
    std::vector<uint8_t> covered(solid.size(), 0);
    auto open = [&](int c, int r) {
        const size_t i = size_t(r) * size_t(columns) + size_t(c);
        return solid[i] && !covered[i];
    };
    for (int r = 0; r < rows; ++r)
        for (int c = 0; c < columns; ++c) {
            if (!open(c, r))
                continue;
            int w = 1;
            while (c + w < columns && open(c + w, r))
                ++w;
            int h = 1;
            // A row is taken whole or not at all, which keeps the shape a rectangle.
            for (; r + h < rows; ++h) {
                bool whole = true;
                for (int k = 0; k < w && whole; ++k)
                    whole = open(c + k, r + h);
                if (!whole)
                    break;
            }
            // Marked cells no longer count as open, so later boxes neither start in this one nor
            // run into it.
            for (int y = r; y < r + h; ++y)
                std::fill_n(covered.begin() + ptrdiff_t(size_t(y) * size_t(columns) + size_t(c)), w,
                            uint8_t(1));
            out.push_back(CellRect{c, r, w, h});
        }
}

// When this returns false, the plan may hold the nodes made before the error and should not be
// used.
bool planTiledMap(const TiledMap& map, AssetDatabase& assets, const LayerTable& layers,
                  const std::string& rootPath, MapPlan& plan, std::string& error)
{
    return Importer(map, assets, layers, rootPath, plan, error).run();
}

bool planTiledMapFile(AssetDatabase& assets, const LayerTable& layers, const std::string& mapPath,
                      const std::string& rootPath, MapPlan& plan, std::string& error)
{
    // The handle stays in scope for the whole import because the importer keeps pointers into the
    // map.
    Asset<TiledMap> map = assets.load<TiledMap>(mapPath, error);
    return map && planTiledMap(*map, assets, layers, rootPath, plan, error);
}

// Finds Room0, Room1 and so on until a number is missing, so entry n of each list belongs to room
// n. A map without rooms gives empty lists and true. A room without one of its four children is an
// error, and the lists then hold only the rooms before it.
bool collectImportedMap(const Object& mapRoot, ImportedMap& out, std::string& error)
{
    out = ImportedMap();
    for (int n = 0;; ++n) {
        Object* room = mapRoot.find("Room" + std::to_string(n));
        if (!room)
            return true;
        Object* parts[4] = {room->find("Platforms"), room->find("Background"), room->find("Boundary"),
                            room->find("RoomBox")};
        const char* names[4] = {"Platforms", "Background", "Boundary", "RoomBox"};
        for (int i = 0; i < 4; ++i)
            if (!parts[i]) {
                error = room->path() + ": no child \"" + names[i] + "\"";
                return false;
            }
        out.platforms.push_back(parts[0]);
        out.backgrounds.push_back(parts[1]);
        out.boundaries.push_back(parts[2]);
        out.roomBoxes.push_back(parts[3]);
    }
}

Object* loadTiledMap(Scene& scene, const std::string& mapPath, const std::string& name, std::string& error)
{
    // Wraps the map in a scene document with a single object, so it is built and checked by the
    // same path as a scene file, and an error leaves nothing behind.
    Json doc = {{"version", 1}, {"objects", Json::array({{{"map", mapPath}, {"name", name}}})}};
    Ref<Object> root;
    // The file's one top object is the newest root until its lifecycle runs (which may add others).
    if (!loadSceneObjects(scene, doc, mapPath, error, [&] { root = scene.root(scene.rootCount() - 1); }))
        return nullptr;
    return root.get();
}

void registerTiledTypes(TypeRegistry& types)
{
    // Tile layers that are drawn are written as components of type "TileMapRenderer", so the
    // registry needs this class.
    types.add<TileMapRenderer>();
}

void registerTiledLoaders(AssetDatabase& assets)
{
    registerTiledMapLoader(assets);
}

} // namespace eng
