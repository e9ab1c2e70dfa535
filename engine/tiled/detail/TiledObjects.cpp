/*
 * Plans the objects of a map's object layers in two passes. placeObject runs per object: it picks
 * the kind (prefab instance, zone, marker or prop), works out the world point, finds the room
 * there and adds a node with just a name. Once the whole map has nodes, fillObjects writes
 * positions, rotations, components and overrides into them, so a property can refer to an object
 * placed later. The list placed_ carries the results from the first pass to the second.
 */
#include "engine/tiled/detail/TiledObjects.h"

#include "engine/assets/SceneLoader.h"
#include "engine/render/Sprite.h"

#include <cmath>
#include <numbers>

namespace eng::detail {
namespace {

// A point given from (x, y) in the object's own frame, turned with it (clockwise, y down).
void turn(double x, double y, double dx, double dy, double degrees, double& ox, double& oy)
{
    // With y down, a positive angle turns clockwise on screen: the offset (10, 0) at 90 degrees
    // becomes (0, 10), straight below the point.
    const double a = degrees * std::numbers::pi / 180.0, c = std::cos(a), s = std::sin(a);
    ox = x + dx * c - dy * s;
    oy = y + dx * s + dy * c;
}

const char* shapeName(TiledObject::Shape s)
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

} // namespace

// Fails before adding a node for an unusable object, and otherwise leaves one entry in placed_ for
// fillObjects. The order of the branches matters: a class makes an instance whatever the shape is.
bool ObjectImport::placeObject(const FlatLayer& f, const TiledObject& o)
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
    // `down` is 1 for shapes whose (x, y) is the top left corner and -1 for tiles, whose (x, y) is
    // the bottom left. A 32 × 16 object at (100, 200) without rotation has its centre at (116,
    // 208) or (116, 192).
    auto centre = [&](double down) { turn(x, y, o.width / 2, down * o.height / 2, o.rotation, px, py); };
    std::string name = o.name;
    if (!o.className.empty()) {
        p.kind = Placed::Kind::Instance;
        const std::string& c = o.className;
        // "door" becomes "prefabs/door.json", while "door.json" and "props/door" are used as they
        // stand. The size test comes first because size() - 5 would wrap around for shorter names.
        const bool isPath =
            c.find('/') != std::string::npos || (c.size() > 5 && c.compare(c.size() - 5, 5, ".json") == 0);
        p.prefab = isPath ? c : "prefabs/" + c + ".json";
        std::string err;
        Asset<Prefab> prefab = s_.assets.load<Prefab>(p.prefab, err);
        // Separates a missing file from one that exists but does not load; only the second has a
        // useful text in err.
        if (!prefab && !s_.assets.exists(p.prefab))
            return fail(where, "class \"" + c + "\": unknown prefab (no file " + p.prefab + ")");
        if (!prefab)
            return fail(where, "class \"" + c + "\": prefab " + err);
        const Json root = prefab->root.is_object() ? prefab->root.value("root", Json()) : Json();
        if (name.empty())
            name = root.is_object() && root.contains("name") && root["name"].is_string()
                       ? root["name"].get<std::string>()
                       : "Object";
        // fillObjects writes a whole new position, so the prefab's own z is saved here; a map has
        // no z to give.
        if (root.is_object() && root.contains("position") && root["position"].is_array() &&
            root["position"].size() == 3 && root["position"][2].is_number())
            p.z = root["position"][2].get<float>();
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
        if (name.empty())
            name = "Zone" + std::to_string(o.id);
    } else if (o.shape == TiledObject::Shape::Point) {
        p.kind = Placed::Kind::Marker;
        if (name.empty())
            name = "Marker" + std::to_string(o.id);
    } else if (o.shape == TiledObject::Shape::Tile) {
        p.kind = Placed::Kind::Prop;
        const TileSprite* ts = nullptr;
        if (!tiles_.tileSprite(o.gid, where, ts))
            return false;
        const Sprite& s = *ts->sprite;
        const Vec2 size = s.worldSize();
        if (!(size.x > 0) || !(size.y > 0) || !(o.width > 0) || !(o.height > 0))
            return fail(where, "a tile object needs a size, and its sprite \"" + ts->name + "\" too");
        p.sprite = ts->name;
        p.flipX = (o.gid & kTiledFlipH) != 0;
        p.flipY = (o.gid & kTiledFlipV) != 0;
        // The sprite's pivot within the tile's rectangle, which grows up from (x, y); mirroring in
        // Tiled keeps the rectangle, the renderer mirrors about the pivot.
        const double pu = p.flipX ? 1 - s.pivot.x : s.pivot.x, pv = p.flipY ? 1 - s.pivot.y : s.pivot.y;
        // pv is negated because up is negative y in map pixels. A pivot x of 0.25 mirrored is
        // 0.75, which on a tile 32 pixels wide lies 24 pixels from the left edge.
        turn(x, y, pu * o.width, -pv * o.height, o.rotation, px, py);
        // Wanted world size over the sprite's own: 32 pixels at 1/16 unit each are 2 units, so a
        // sprite 1 unit wide gets scale 2. The size checks above rule out a division by zero.
        p.scale = Vec2(float(o.width * s_.scale) / size.x, float(o.height * s_.scale) / size.y);
        if (name.empty())
            name = "Prop" + std::to_string(o.id);
    } else {
        return fail(where, std::string(shapeName(o.shape)) +
                               " objects are not imported without a class: use a rectangle (zone), a point "
                               "(marker), a tile (prop) or a class naming a prefab");
    }

    bool background = false;
    // The layer's value is read first and the object's second into the same variable, so the
    // object's own setting wins.
    if (!getBool(f.properties, "background", background, where) ||
        !getBool(o.properties, "background", background, where))
        return false;
    const Vec2 world = s_.toWorld(px, py);
    // The room is chosen by the final point, the centre or pivot, and not by the corner that Tiled
    // stores.
    const Room* room = s_.roomAt(world);
    // Room nodes lie at the room's centre and their content nodes have no offset, so world (12, 3)
    // in a room centred on (10, 5) becomes (2, -2). Outside every room it stays relative to the
    // map's object.
    p.local = world - (room ? room->centre() : Vec2(0, 0));
    p.node =
        s_.addNode(room ? (background ? room->background : room->platforms) : -1, {{"name", name}}, where);
    if (!s_.idToNode.emplace(o.id, p.node).second)
        return fail(where, "object id " + std::to_string(o.id) + " is used twice");
    placed_.push_back(std::move(p));
    return true;
}

bool ObjectImport::fillObjects()
{
    for (const Placed& p : placed_) {
        const TiledObject& o = *p.object;
        const std::string where = at(*p.layer, o);
        // A reference into the plan's node list: adding a node while it is held could leave it
        // dangling.
        Json& j = s_.plan.nodes[size_t(p.node)].object;
        if (p.kind == Placed::Kind::Instance) {
            j["prefab"] = p.prefab;
            j["position"] = Json::array({p.local.x, p.local.y, p.z});
        } else {
            j["position"] = vec2(p.local);
        }
        // Tiled turns clockwise and the world counter-clockwise, so 30 becomes -30.
        if (o.rotation != 0)
            j["rotation"] = -o.rotation;
        if (!(p.kind == Placed::Kind::Instance ? instanceProperties(p, j, where)
                                               : plainProperties(p, j, where)))
            return false;
    }
    return true;
}

bool ObjectImport::instanceProperties(const Placed& p, Json& j, const std::string& where)
{
    Json overrides = Json::object();
    for (const TiledProperty& prop : p.object->properties.list) {
        if (prop.name == "background")
            continue;
        Json v;
        if (!value(prop, where, v))
            return false;
        // The colon is tested before the dot because "arm:Mover.speed" has both. A plain
        // "Mover.speed" gets a leading colon, an empty child path that means the prefab's root.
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

bool ObjectImport::plainProperties(const Placed& p, Json& j, const std::string& where)
{
    const TiledProperties& props = p.object->properties;
    Json comps = Json::array();
    if (p.kind == Placed::Kind::Zone) {
        j["static"] = true; // zones are scenery: the physics world keeps them on its shared body
        comps.push_back(
            {{"type", "BoxCollider"},
             {"isTrigger", true},
             {"size", vec2(Vec2(float(p.object->width * s_.scale), float(p.object->height * s_.scale)))}});
    }
    if (p.kind == Placed::Kind::Prop) {
        std::string sorting = "Default";
        // The default is the layer's place in the map. The reads below go from layer to object, so
        // the object's value wins over the layer's, and that over the default.
        int order = p.layer->order;
        if (!getString(p.layer->properties, "sortingLayer", sorting, where) ||
            !getInt(p.layer->properties, "orderInLayer", order, where) ||
            !getString(props, "sortingLayer", sorting, where) || !getInt(props, "orderInLayer", order, where))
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
        // The sorting keys are skipped for props alone, where the SpriteRenderer has used them. On
        // a zone or marker they are ordinary fields of its component.
        if (n == "background" || n == "component" ||
            (p.kind == Placed::Kind::Prop && (n == "sortingLayer" || n == "orderInLayer")))
            continue;
        Json v;
        if (!value(prop, where, v))
            return false;
        // These three go to the object itself, even when a component is named that has a field of
        // the same name.
        if (n == "tag" || n == "layer" || n == "active")
            j[n] = std::move(v);
        else if (component.empty())
            return fail(where,
                        "property \"" + n + "\": no \"component\" property names the component it sets");
        else
            fields[n] = std::move(v);
    }
    if (!component.empty()) {
        // Written after the fields, so a property called "type" cannot change which component is
        // added.
        fields["type"] = component;
        comps.push_back(std::move(fields));
    }
    // A marker without a component gets no "components" key at all.
    if (!comps.empty())
        j["components"] = std::move(comps);
    return true;
}

} // namespace eng::detail
