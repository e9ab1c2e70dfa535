/*
 * Turns Tiled's JSON map text into a TiledMap and answers lookups on the result. parseTiledMap
 * clears its output and runs one Reader over the text; the Reader checks the map header, then
 * loads tile sets, embedded or fetched through the readFile callback, then walks the layers,
 * recursing into groups. Failures travel back as false, with the message in the caller's error
 * string. Tile sets are left sorted by first gid and tiles by id, and the lookups at the end
 * depend on that order. registerTiledMapLoader ties this to the asset database, which supplies the
 * text of the map and its external tile sets.
 */
#include "engine/assets/TiledMap.h"

#include "engine/assets/detail/TiledInflate.h"
#include "engine/core/Codec.h"

#include <algorithm>
#include <filesystem>
#include <memory>

namespace eng {
namespace {

using Json = nlohmann::json;

// Reads the parts of Tiled's JSON that the importer uses; the first failure keeps its line.
class Reader {
public:
    // Keeps references to readFile and error, so both must outlive the Reader; parseTiledMap meets
    // this by using the Reader only within its own call. The path is copied, since it prefixes
    // messages and anchors relative tile set names.
    Reader(std::string path, const TiledFileReader& readFile, std::string& error)
        : path_(std::move(path)), readFile_(readFile), error_(error)
    {
    }

    // Returns false in every case, so a check can end with "return fail(...)". An empty where
    // leaves out the middle part of the message, giving "path: what" instead of "path: where:
    // what".
    bool fail(const std::string& where, const std::string& what)
    {
        if (!failed_)
            error_ = path_ + ": " + (where.empty() ? "" : where + ": ") + what;
        failed_ = true;
        return false;
    }
    bool failed() const { return failed_; }

    // Takes the file name separately because the text may come from an external tile set, and the
    // message must then name that file and not the map. On success out is certain to be an object,
    // which the find calls on it rely on.
    bool parseJson(const std::string& text, const std::string& file, Json& out)
    {
        try {
            out = Json::parse(text);
        } catch (const Json::exception& e) {
            // The library's message starts with its own exception tag; cutting at "parse error"
            // leaves the readable part with the position. If the phrase is absent, the whole
            // message is used.
            std::string what = e.what();
            const auto at = what.find("parse error");
            error_ = file + ": not valid JSON (" + (at == std::string::npos ? what : what.substr(at)) + ")";
            failed_ = true;
            return false;
        }
        if (!out.is_object()) {
            error_ = file + ": expected a JSON object, got " + detail::describeJson(out);
            failed_ = true;
            return false;
        }
        return true;
    }

    // Fills m step by step in a fixed order: the map size must be known before the layers are
    // read, because tileData compares each tile layer with it.
    bool map(const std::string& text, TiledMap& m)
    {
        Json j;
        if (!parseJson(text, path_, j))
            return false;
        m.path = path_;
        // A missing "type" is accepted; only a different value is refused, which catches a tile
        // set or other JSON passed in as a map.
        if (auto t = j.find("type"); t != j.end() && *t != "map")
            return fail("", "expected a Tiled map (\"type\": \"map\"), got \"type\": " +
                                detail::describeJson(*t));
        // The version may be a string or a number in the file; a number is kept as its JSON text,
        // so 1.2 becomes "1.2".
        if (auto v = j.find("version"); v != j.end())
            m.version = v->is_string() ? v->get<std::string>() : v->dump();
        // These defaults stand when the keys are absent, since boolean and string leave their
        // output untouched then.
        bool infinite = false;
        std::string orientation = "orthogonal";
        if (!boolean(j, "infinite", infinite, "") || !string(j, "orientation", orientation, ""))
            return false;
        if (infinite)
            return fail("", "infinite maps are not supported (untick \"Infinite\" in the map's properties)");
        if (orientation != "orthogonal")
            return fail("", "orientation \"" + orientation + "\" is not supported (expected orthogonal)");
        if (!positiveInt(j, "width", m.width, "") || !positiveInt(j, "height", m.height, "") ||
            !positiveInt(j, "tilewidth", m.tileWidth, "") || !positiveInt(j, "tileheight", m.tileHeight, ""))
            return false;
        if (!properties(j, m.properties, "") || !string(j, "backgroundcolor", m.backgroundColor, ""))
            return false;
        if (auto ts = j.find("tilesets"); ts != j.end()) {
            if (!ts->is_array())
                return fail("", "tilesets: expected an array, got " + detail::describeJson(*ts));
            for (const Json& t : *ts) {
                TiledTileset set;
                if (!tileset(t, set))
                    return false;
                m.tilesets.push_back(std::move(set));
            }
        }
        // tilesetFor takes the last tile set whose first gid is not above the gid it looks for,
        // which is right only in ascending order.
        std::sort(m.tilesets.begin(), m.tilesets.end(),
                  [](const TiledTileset& a, const TiledTileset& b) { return a.firstGid < b.firstGid; });
        // Unlike tile sets, which may be left out, the layer list is required; an empty array is
        // still valid.
        auto ls = j.find("layers");
        if (ls == j.end() || !ls->is_array())
            return fail("", "\"layers\" must be an array");
        return layers(*ls, m.layers, m);
    }

private:
    // The key is required here, unlike in the optional readers below: absent, zero, negative,
    // fractional and above 1048576 (1 << 20) all fail. The upper limit keeps the value within int
    // and the product of two such sizes within 64 bits.
    bool positiveInt(const Json& j, const char* key, int& out, const std::string& where)
    {
        auto it = j.find(key);
        if (it == j.end() || !it->is_number_integer() || it->get<long long>() <= 0 ||
            it->get<long long>() > 1 << 20)
            return fail(where, std::string(key) + ": expected a positive whole number, got " +
                                   (it == j.end() ? std::string("nothing") : detail::describeJson(*it)));
        out = it->get<int>();
        return true;
    }

    // An absent key is success and leaves out as it was, so the caller must set the default first.
    // Whole numbers are accepted too and converted to double.
    bool number(const Json& j, const char* key, double& out, const std::string& where)
    {
        auto it = j.find(key);
        if (it == j.end())
            return true;
        if (!it->is_number())
            return fail(where, std::string(key) + ": expected a number, got " + detail::describeJson(*it));
        out = it->get<double>();
        return true;
    }

    // Absent means "keep the caller's default"; 0, 1 and "true" are refused, as only JSON booleans
    // pass.
    bool boolean(const Json& j, const char* key, bool& out, const std::string& where)
    {
        auto it = j.find(key);
        if (it == j.end())
            return true;
        if (!it->is_boolean())
            return fail(where,
                        std::string(key) + ": expected true or false, got " + detail::describeJson(*it));
        out = it->get<bool>();
        return true;
    }

    // A whole number of at most 2^28 (ids, sizes and counts).
    bool integer(const Json& j, const char* key, int& out, const std::string& where)
    {
        auto it = j.find(key);
        if (it == j.end())
            return true;
        // The range is tested on long long before narrowing to int, so a large value is reported
        // instead of being cut down.
        if (!it->is_number_integer() || it->get<long long>() < 0 || it->get<long long>() > kTiledGidMask)
            return fail(where, std::string(key) + ": expected a whole number from 0, got " +
                                   detail::describeJson(*it));
        out = it->get<int>();
        return true;
    }

    // Null counts as absent, which number, boolean and integer do not allow. In both cases out
    // keeps its earlier value.
    bool string(const Json& j, const char* key, std::string& out, const std::string& where)
    {
        auto it = j.find(key);
        if (it == j.end() || it->is_null())
            return true;
        if (!it->is_string())
            return fail(where, std::string(key) + ": expected a string, got " + detail::describeJson(*it));
        out = it->get<std::string>();
        return true;
    }

    // "class" (Tiled 1.9) or "type" (1.8, 1.10+); a layer's "type" is its kind, so only "class" there.
    bool className(const Json& j, std::string& out, const std::string& where, bool typeToo)
    {
        if (!string(j, "class", out, where))
            return false;
        // An empty "class" falls through to "type" as well, so a blank newer key does not hide a
        // name stored under the older one.
        if (out.empty() && typeToo)
            return string(j, "type", out, where);
        return true;
    }

    // Appends to out in file order and does not merge repeated names; TiledProperties::find then
    // returns the first of them.
    bool properties(const Json& j, TiledProperties& out, const std::string& where)
    {
        auto it = j.find("properties");
        if (it == j.end())
            return true;
        if (!it->is_array())
            return fail(where, "properties: expected an array (the format of Tiled 1.2 and later), got " +
                                   detail::describeJson(*it));
        for (const Json& p : *it) {
            if (!p.is_object() || !p.contains("name") || !p["name"].is_string() || !p.contains("value"))
                return fail(where, "properties: expected { \"name\", \"type\", \"value\" }, got " +
                                       detail::describeJson(p));
            TiledProperty prop;
            prop.name = p["name"].get<std::string>();
            // "string" is the default for a property without a "type". The value is stored as it
            // stands in the JSON and is not checked against the stated type.
            prop.type = "string";
            if (!string(p, "type", prop.type, where))
                return false;
            prop.value = p["value"];
            out.list.push_back(std::move(prop));
        }
        return true;
    }

    // Handles both forms of a map's tile set entry: one with "source" gets its body from another
    // file, one without is its own body. The first gid is always read from the map's entry,
    // because it belongs to this map and not to the shared tile set file.
    bool tileset(const Json& ref, TiledTileset& set)
    {
        // The parser marks non-negative whole numbers as unsigned, so this one test refuses
        // negatives and fractions. Zero is refused separately, as gid 0 means an empty cell.
        if (!ref.is_object() || !ref.contains("firstgid") || !ref["firstgid"].is_number_unsigned() ||
            ref["firstgid"].get<uint64_t>() == 0 || ref["firstgid"].get<uint64_t>() > kTiledGidMask)
            return fail("tilesets", "expected { \"firstgid\": a positive number, ... }, got " +
                                        detail::describeJson(ref));
        set.firstGid = ref["firstgid"].get<uint32_t>();
        if (!ref.contains("source"))
            return tilesetBody(ref, set);
        if (!ref["source"].is_string())
            return fail("tilesets",
                        "source: expected a file name, got " + detail::describeJson(ref["source"]));
        // The name is relative to the map's folder, so it is resolved before being used for
        // reading and in messages.
        set.source = tiledRelativePath(path_, ref["source"].get<std::string>());
        const std::string where = "tile set \"" + set.source + "\"";
        // Checked before reading, so that an XML tile set gets advice on how to save it instead of
        // a JSON syntax error.
        if (set.source.size() >= 4 && set.source.compare(set.source.size() - 4, 4, ".tsx") == 0)
            return fail(where, "tile sets in XML are not read: save it in JSON (.tsj)");
        std::string text, readError;
        // An empty callback fails here with no further detail, so a map whose tile sets are all
        // embedded can be parsed without one.
        if (!readFile_ || !readFile_(set.source, text, readError))
            return fail(where, "missing tile set file (" + readError + ")");
        Json body;
        if (!parseJson(text, set.source, body))
            return false;
        return tilesetBody(body, set);
    }

    // Shared by embedded and external tile sets. The name is read first because set.label() goes
    // into every later message.
    bool tilesetBody(const Json& j, TiledTileset& set)
    {
        if (!string(j, "name", set.name, "tilesets"))
            return false;
        const std::string where = "tile set \"" + set.label() + "\"";
        if (!positiveInt(j, "tilewidth", set.tileWidth, where) ||
            !positiveInt(j, "tileheight", set.tileHeight, where))
            return false;
        if (!integer(j, "tilecount", set.tileCount, where))
            return false;
        if (!properties(j, set.properties, where))
            return false;
        auto tiles = j.find("tiles");
        if (tiles == j.end())
            return true;
        if (!tiles->is_array())
            return fail(where, "tiles: expected an array, got " + detail::describeJson(*tiles));
        for (const Json& t : *tiles) {
            if (!t.is_object() || !t.contains("id") || !t["id"].is_number_unsigned() ||
                t["id"].get<uint64_t>() > kTiledGidMask)
                return fail(where,
                            "tiles: expected { \"id\": a number, ... }, got " + detail::describeJson(t));
            TiledTile tile;
            tile.id = t["id"].get<int>();
            const std::string tileWhere = where + ", tile " + std::to_string(tile.id);
            if (!className(t, tile.className, tileWhere, true) || !properties(t, tile.properties, tileWhere))
                return false;
            // The tile set's size is the default; a tile with its own "imagewidth" or
            // "imageheight" replaces it, as happens in tile sets made of separate images.
            tile.width = set.tileWidth;
            tile.height = set.tileHeight;
            if (!integer(t, "imagewidth", tile.width, tileWhere) ||
                !integer(t, "imageheight", tile.height, tileWhere) || !animation(t, tile, tileWhere))
                return false;
            set.tiles.push_back(std::move(tile));
            // Ids can have gaps, so the count is raised to cover the highest one: a "tilecount" of
            // 2 with tiles 0 and 7 becomes 8. Otherwise tilesetFor would reject the gid of tile 7.
            // The id is read through back() because tile has just been moved from.
            set.tileCount = std::max(set.tileCount, set.tiles.back().id + 1);
        }
        // TiledTileset::tile does a binary search by id, so the list must be ascending.
        std::sort(set.tiles.begin(), set.tiles.end(),
                  [](const TiledTile& a, const TiledTile& b) { return a.id < b.id; });
        return true;
    }

    // "animation": [{ "tileid", "duration" (ms) }, ...]
    bool animation(const Json& t, TiledTile& tile, const std::string& where)
    {
        auto it = t.find("animation");
        if (it == t.end())
            return true;
        if (!it->is_array())
            return fail(where, "animation: expected an array of frames, got " + detail::describeJson(*it));
        for (const Json& f : *it) {
            TiledFrame frame;
            // -1 marks "not read": integer never stores a negative, so a frame that is not an
            // object and one without "tileid" both end in the same error below. A missing
            // "duration" is allowed and keeps the default of TiledFrame.
            frame.tileId = -1;
            if (f.is_object() && (!integer(f, "tileid", frame.tileId, where) ||
                                  !integer(f, "duration", frame.durationMs, where)))
                return false;
            if (frame.tileId < 0)
                return fail(where, "animation: expected { \"tileid\", \"duration\" }, got " +
                                       detail::describeJson(f));
            tile.animation.push_back(frame);
        }
        return true;
    }

    // Calls itself for groups, passing the same map so that nested tile layers are held to the
    // map's size too. A layer is appended only once it has been read completely, and list order is
    // kept.
    bool layers(const Json& list, std::vector<TiledLayer>& out, const TiledMap& m)
    {
        for (const Json& lj : list) {
            if (!lj.is_object())
                return fail("layers", "expected an object, got " + detail::describeJson(lj));
            TiledLayer layer;
            // The name comes first so that later messages can say which layer failed. An absent
            // name gives an empty one.
            if (!string(lj, "name", layer.name, "layers"))
                return false;
            const std::string where = "layer \"" + layer.name + "\"";
            std::string type;
            // An absent "type" leaves the string empty, which ends in the unknown type error
            // below.
            if (!string(lj, "type", type, where))
                return false;
            if (type == "tilelayer")
                layer.kind = TiledLayer::Kind::Tiles;
            else if (type == "objectgroup")
                layer.kind = TiledLayer::Kind::Objects;
            else if (type == "imagelayer")
                layer.kind = TiledLayer::Kind::Image;
            else if (type == "group")
                layer.kind = TiledLayer::Kind::Group;
            else
                return fail(where, "unknown layer type \"" + type +
                                       "\" (expected tilelayer, objectgroup, imagelayer or group)");
            if (!integer(lj, "id", layer.id, where) || !boolean(lj, "visible", layer.visible, where))
                return false;
            // Read through a double because number only writes doubles, then narrowed; a layer
            // without "opacity" is fully opaque.
            double opacity = 1;
            if (!number(lj, "opacity", opacity, where) || !number(lj, "offsetx", layer.offsetX, where) ||
                !number(lj, "offsety", layer.offsetY, where) ||
                !string(lj, "tintcolor", layer.tintColor, where) ||
                !className(lj, layer.className, where, false) || !properties(lj, layer.properties, where))
                return false;
            layer.opacity = float(opacity);
            // Image layers have no branch here: they keep only the common fields read above, and
            // ok stays true.
            bool ok = true;
            if (layer.kind == TiledLayer::Kind::Tiles)
                ok = tileData(lj, layer, m, where);
            else if (layer.kind == TiledLayer::Kind::Objects)
                ok = objects(lj, layer, where);
            else if (layer.kind == TiledLayer::Kind::Group) {
                auto sub = lj.find("layers");
                if (sub == lj.end() || !sub->is_array())
                    return fail(where, "a group needs \"layers\": [ ... ]");
                ok = layers(*sub, layer.layers, m);
            }
            if (!ok)
                return false;
            out.push_back(std::move(layer));
        }
        return true;
    }

    // Accepts the cells as a JSON array or as Base64 text, optionally compressed, and ends with
    // exactly width * height gids in row order as stored. The gids keep all 32 bits, including the
    // flip flags at the top; tilesetFor masks them off.
    bool tileData(const Json& lj, TiledLayer& layer, const TiledMap& m, const std::string& where)
    {
        if (!positiveInt(lj, "width", layer.width, where) || !positiveInt(lj, "height", layer.height, where))
            return false;
        if (layer.width != m.width || layer.height != m.height)
            return fail(where, "is " + std::to_string(layer.width) + "x" + std::to_string(layer.height) +
                                   " cells: expected the map's " + std::to_string(m.width) + "x" +
                                   std::to_string(m.height));
        // Both factors are widened before multiplying, since the product of two accepted sizes can
        // exceed int.
        const size_t count = size_t(layer.width) * size_t(layer.height);
        std::string compression, encoding;
        if (!string(lj, "compression", compression, where) || !string(lj, "encoding", encoding, where))
            return false;
        // Tested before "data" is looked at, so a format such as zstd is reported by name with the
        // settings that work.
        if (!compression.empty() && compression != "zlib" && compression != "gzip")
            return fail(where, "tile data compressed with " + compression +
                                   " is not read: set the map's tile layer format to CSV or Base64 "
                                   "(uncompressed, zlib or gzip)");
        auto data = lj.find("data");
        if (data == lj.end())
            return fail(where, "no \"data\"");
        // In the array form "encoding" plays no part. The size is compared before the cells are
        // allocated, so the allocation matches data that is really there.
        if (data->is_array()) {
            if (data->size() != count)
                return fail(where, "data holds " + std::to_string(data->size()) + " cells: expected " +
                                       std::to_string(count));
            layer.cells.resize(count);
            for (size_t i = 0; i < count; ++i) {
                const Json& v = (*data)[i];
                // The upper limit is the full 32 bits, not kTiledGidMask, because a flipped tile
                // has high bits set and is still valid.
                if (!v.is_number_unsigned() || v.get<uint64_t>() > 0xffffffffu)
                    return fail(where, "data[" + std::to_string(i) + "]: expected a tile id, got " +
                                           detail::describeJson(v));
                layer.cells[i] = v.get<uint32_t>();
            }
            return true;
        }
        if (!data->is_string() || encoding != "base64")
            return fail(where, "data: expected an array of tile ids or a Base64 string");
        std::vector<uint8_t> bytes;
        if (!decodeBase64(data->get_ref<const std::string&>(), bytes))
            return fail(where, "data: not valid Base64");
        if (!compression.empty()) {
            std::vector<uint8_t> packed;
            // Moves the decoded bytes into packed without a copy and leaves bytes empty to receive
            // the unpacked data.
            packed.swap(bytes);
            std::string why;
            if (!detail::inflateTileData(packed, count * 4, bytes, why))
                return fail(where, "data: " + compression + " data does not unpack (" + why + ")");
        }
        // Covers compressed and plain data alike, and must come before the loop, which reads four
        // bytes per cell without further checks. A 10x10 layer needs 400 bytes.
        if (bytes.size() != count * 4)
            return fail(where, "data holds " + std::to_string(bytes.size() / 4) + " cells: expected " +
                                   std::to_string(count));
        layer.cells.resize(count);
        // Each gid is stored lowest byte first. Building it with shifts gives the same result on
        // any host byte order: bytes 05 00 00 80 become 0x80000005, tile 5 with the top flag set.
        // The casts keep the shift by 24 out of signed arithmetic.
        for (size_t i = 0; i < count; ++i)
            layer.cells[i] = uint32_t(bytes[4 * i]) | uint32_t(bytes[4 * i + 1]) << 8 |
                             uint32_t(bytes[4 * i + 2]) << 16 | uint32_t(bytes[4 * i + 3]) << 24;
        return true;
    }

    // Appends the decoded bytes to out and returns false at the first character outside the
    // alphabet. Padding and line breaks are skipped wherever they stand; a wrong length is left
    // for the caller's size check.
    static bool decodeBase64(const std::string& s, std::vector<uint8_t>& out)
    {
        auto value = [](char c) -> int {
            if (c >= 'A' && c <= 'Z')
                return c - 'A';
            if (c >= 'a' && c <= 'z')
                return c - 'a' + 26;
            if (c >= '0' && c <= '9')
                return c - '0' + 52;
            if (c == '+')
                return 62;
            if (c == '/')
                return 63;
            return -1;
        };
        uint32_t acc = 0;
        int bits = 0;
        for (char c : s) {
            if (c == '=' || c == '\n' || c == '\r' || c == ' ')
                continue;
            int v = value(c);
            if (v < 0)
                return false;
            acc = (acc << 6) | uint32_t(v);
            bits += 6;
            if (bits >= 8) {
                bits -= 8;
                out.push_back(uint8_t(acc >> bits));
            }
        }
        return true;
    }

    // An object layer without "objects" is valid and stays empty. Objects are appended in file
    // order.
    bool objects(const Json& lj, TiledLayer& layer, const std::string& where)
    {
        auto list = lj.find("objects");
        if (list == lj.end())
            return true;
        if (!list->is_array())
            return fail(where, "objects: expected an array, got " + detail::describeJson(*list));
        for (const Json& oj : *list) {
            if (!oj.is_object() || !oj.contains("id") || !oj["id"].is_number_unsigned() ||
                oj["id"].get<uint64_t>() > 1u << 30)
                return fail(where,
                            "objects: expected { \"id\": a number, ... }, got " + detail::describeJson(oj));
            TiledObject o;
            // The id is read ahead of the other fields because it identifies the object in their
            // messages; the limit above makes it fit an int.
            o.id = oj["id"].get<int>();
            const std::string at = where + ", object " + std::to_string(o.id);
            // Absent fields keep the defaults of TiledObject. The template's file name is stored
            // as written: it is neither resolved against the map's folder nor opened here.
            if (!string(oj, "name", o.name, at) || !className(oj, o.className, at, true) ||
                !number(oj, "x", o.x, at) || !number(oj, "y", o.y, at) || !number(oj, "width", o.width, at) ||
                !number(oj, "height", o.height, at) || !number(oj, "rotation", o.rotation, at) ||
                !string(oj, "template", o.templateFile, at) || !properties(oj, o.properties, at))
                return false;
            bool point = false, ellipse = false;
            if (!boolean(oj, "visible", o.visible, at) || !boolean(oj, "point", point, at) ||
                !boolean(oj, "ellipse", ellipse, at))
                return false;
            // The first match decides the shape, so a gid wins over "point", which wins over
            // "ellipse", and so on. Those two are flags whose value counts, while the last three
            // are recognised by the key being present. With no match the default shape of
            // TiledObject stays.
            if (auto g = oj.find("gid"); g != oj.end()) {
                if (!g->is_number_unsigned() || g->get<uint64_t>() > 0xffffffffu)
                    return fail(at, "gid: expected a tile id, got " + detail::describeJson(*g));
                o.gid = g->get<uint32_t>();
                o.shape = TiledObject::Shape::Tile;
            } else if (point) {
                o.shape = TiledObject::Shape::Point;
            } else if (ellipse) {
                o.shape = TiledObject::Shape::Ellipse;
            } else if (oj.contains("polygon")) {
                o.shape = TiledObject::Shape::Polygon;
            } else if (oj.contains("polyline")) {
                o.shape = TiledObject::Shape::Polyline;
            } else if (oj.contains("text")) {
                o.shape = TiledObject::Shape::Text;
            }
            layer.objects.push_back(std::move(o));
        }
        return true;
    }

    std::string path_;
    const TiledFileReader& readFile_;
    std::string& error_;
    bool failed_ = false;
};

} // namespace

// Linear search; with repeated names the first wins. The pointer refers into list, so adding or
// removing properties can invalidate it.
const TiledProperty* TiledProperties::find(std::string_view name) const
{
    for (const TiledProperty& p : list)
        if (p.name == name)
            return &p;
    return nullptr;
}

// Entries of other win. A name already present is replaced whole, type and value included, and
// keeps its position; a new name goes to the end. Overlaying {speed: 3, loot: 1} on {speed: 1}
// gives {speed: 3, loot: 1}.
void TiledProperties::overlay(const TiledProperties& other)
{
    for (const TiledProperty& p : other.list) {
        auto it =
            std::find_if(list.begin(), list.end(), [&](const TiledProperty& q) { return q.name == p.name; });
        if (it != list.end())
            *it = p;
        else
            list.push_back(p);
    }
}

// Takes an id local to the tile set, not a gid. Null means only that the tile has no entry of its
// own in "tiles"; the id may still lie within tileCount. The pointer is good as long as tiles is
// not changed.
const TiledTile* TiledTileset::tile(int id) const
{
    auto it =
        std::lower_bound(tiles.begin(), tiles.end(), id, [](const TiledTile& t, int v) { return t.id < v; });
    return it != tiles.end() && it->id == id ? &*it : nullptr;
}

// Finds the owner of a gid, with or without flip flags. With first gids 1 and 65, gid 70 belongs
// to the second set as its local tile 5. Gid 0 gives null, because every first gid read is at
// least 1.
const TiledTileset* TiledMap::tilesetFor(uint32_t gid) const
{
    gid &= kTiledGidMask;
    const TiledTileset* found = nullptr;
    for (const TiledTileset& t : tilesets)
        if (t.firstGid <= gid)
            found = &t;
    // A gid past the end of its set is in no set, even if it lies before the next one's first gid.
    // A count of 0, left when the file gives neither "tilecount" nor tiles, is treated as 1, so
    // the first gid still resolves.
    if (!found || int(gid - found->firstGid) >= std::max(found->tileCount, 1))
        return nullptr;
    return found;
}

// On failure out may hold the parts read before the error, so callers must go by the return value.
// Earlier content of out is lost either way.
bool parseTiledMap(const std::string& text, const std::string& path, const TiledFileReader& readFile,
                   TiledMap& out, std::string& error)
{
    Reader r(path, readFile, error);
    out = TiledMap();
    return r.map(text, out);
}

// Works on the text of the paths alone and does not touch the disk. From "maps/town.tmj",
// "../tiles/grass.tsj" gives "tiles/grass.tsj"; the result uses forward slashes, so the same file
// gets the same name however it was reached.
std::string tiledRelativePath(const std::string& from, const std::string& relative)
{
    std::filesystem::path rel(relative);
    if (rel.is_absolute())
        return rel.lexically_normal().generic_string();
    return (std::filesystem::path(from).parent_path() / rel).lexically_normal().generic_string();
}

void registerTiledMapLoader(AssetDatabase& db)
{
    db.registerLoader<TiledMap>([](AssetDatabase& d, const std::string& path, std::string& error) {
        std::string text;
        if (!d.readText(path, text, error)) {
            // The database's own message is embedded in the new one; the right side is built in
            // full before error is overwritten.
            error = path + ": cannot read the map (" + error + ")";
            return std::shared_ptr<TiledMap>();
        }
        auto map = std::make_shared<TiledMap>();
        // Captures the database by reference, which is sound because the reader is used only
        // during the parse call below.
        TiledFileReader reader = [&d](const std::string& p, std::string& t, std::string& e) {
            return d.readText(p, t, e);
        };
        // A failed parse returns an empty pointer, so a half-filled map never leaves the loader.
        if (!parseTiledMap(text, path, reader, *map, error))
            return std::shared_ptr<TiledMap>();
        return map;
    });
}

} // namespace eng
