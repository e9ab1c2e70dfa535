/*
 * Turns a tile layer into scene nodes, one for each room that holds filled cells and one for cells
 * outside the rooms. tileLayer() first resolves each filled cell's sprite through tileSprite() and
 * sorts the cells into buckets by room, then builds a cropped grid for each bucket with its own
 * sprite palette. The grid feeds the renderer, the palette feeds tileAnimations(), and a separate
 * solid mask goes through mergeSolidCells() to become colliders. Sprites found are kept in the
 * shared import state, and the second pass relies on the first having put them there.
 */
#include "engine/tiled/detail/TiledTileLayers.h"

#include "engine/render/TileMapRenderer.h"

#include <algorithm>
#include <cctype>

namespace eng {

// Greedy cover of the solid cells by rectangles that do not overlap: each uncovered cell, in row
// order, grows right as far as it can and then by whole rows. With 3 columns and the rows {1,1,0}
// and {1,1,1}, cell (0,0) gives a 2 by 2 rectangle and cell (2,1) a single one. The result is not
// always the smallest possible number of rectangles.
void mergeSolidCells(const std::vector<uint8_t>& solid, int columns, int rows, std::vector<CellRect>& out)
{
    // Cleared before the size check, so bad dimensions give an empty result and not the last
    // call's rectangles.
    out.clear();
    if (columns <= 0 || rows <= 0 || solid.size() < size_t(columns) * size_t(rows))
        return;
    std::vector<uint8_t> covered(solid.size(), 0);
    // A covered cell counts as closed, which keeps a later rectangle from growing into an earlier
    // one.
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
            // The width is fixed by now, so a row is added only if all w cells below the run are
            // open; one gap ends the growth.
            int h = 1;
            for (; r + h < rows; ++h) {
                bool whole = true;
                for (int k = 0; k < w && whole; ++k)
                    whole = open(c + k, r + h);
                if (!whole)
                    break;
            }
            for (int y = r; y < r + h; ++y)
                std::fill_n(covered.begin() + ptrdiff_t(size_t(y) * size_t(columns) + size_t(c)), w,
                            uint8_t(1));
            out.push_back(CellRect{c, r, w, h});
        }
}

namespace detail {
namespace {

// The flip bits of a cell's gid as TileMapRenderer cell flags.
int cellFlags(uint32_t gid)
{
    // Each bit is mapped on its own, so a gid with both D and H set keeps both flags.
    return ((gid & kTiledFlipD) ? TileMapRenderer::kFlipDiagonal : 0) |
           ((gid & kTiledFlipH) ? TileMapRenderer::kFlipX : 0) |
           ((gid & kTiledFlipV) ? TileMapRenderer::kFlipY : 0);
}

// A layer's "tintcolor" (#rrggbb or #aarrggbb) as a colour, its alpha times `opacity`.
bool parseTint(const std::string& s, float opacity, Json& out)
{
    // Length and digits are checked first because std::stoi would throw on text that is not hex.
    // `out` is untouched on failure.
    if ((s.size() != 7 && s.size() != 9) || s[0] != '#')
        return false;
    for (size_t i = 1; i < s.size(); ++i)
        if (!std::isxdigit(static_cast<unsigned char>(s[i])))
            return false;
    auto byte = [&](size_t i) { return float(std::stoi(s.substr(i, 2), nullptr, 16)) / 255.0f; };
    // With nine characters the alpha comes first, so red starts at index 3. "#80ff0000" at opacity
    // 0.5 gives red 1, green 0, blue 0 and alpha 128/255 * 0.5, about 0.25.
    const size_t rgb = s.size() == 9 ? 3 : 1;
    const float a = s.size() == 9 ? byte(1) : 1.0f;
    out = Json::array({byte(rgb), byte(rgb + 2), byte(rgb + 4), a * opacity});
    return true;
}

} // namespace

bool TileLayerImport::tileSprite(uint32_t gid, const std::string& where, const TileSprite*& out)
{
    // Without the flip bits, mirrored copies of a tile share one entry.
    const uint32_t id = gid & kTiledGidMask;
    if (auto it = s_.tileSprites.find(id); it != s_.tileSprites.end()) {
        out = &it->second;
        return true;
    }
    const TiledTileset* set = s_.map.tilesetFor(id);
    if (!set)
        return fail(where, "tile id " + std::to_string(id) + " belongs to no tile set of the map");
    // Global ids run on from the set's first one: id 105 in a set that starts at 101 is its tile
    // 4.
    const int local = int(id - set->firstGid);
    const std::string tileWhere =
        where + ": tile set \"" + set->label() + "\", tile " + std::to_string(local);
    // The "atlasPrefix" property replaces this default entirely, and no slash is added to it. In a
    // set named "ground", a tile "grass" is "ground/grass", or "env_grass" with the prefix "env_".
    std::string prefix = set->name + "/";
    if (!getString(set->properties, "atlasPrefix", prefix, tileWhere))
        return false;
    std::string name;
    if (const TiledTile* t = set->tile(local)) {
        // The class is the fallback: getString() leaves it alone unless the tile has a "sprite"
        // property.
        name = t->className;
        if (!getString(t->properties, "sprite", name, tileWhere))
            return false;
    }
    if (name.empty())
        return fail(tileWhere, "no \"sprite\" property or class names its sprite");
    TileSprite ts;
    ts.name = prefix + name;
    std::string err;
    ts.sprite = s_.assets.load<Sprite>(ts.name, err);
    if (!ts.sprite)
        return fail(tileWhere, "sprite \"" + ts.name + "\": " + err);
    // Stored only after a successful load, so a cached entry has a sprite.
    out = &s_.tileSprites.emplace(id, std::move(ts)).first->second;
    return true;
}

bool TileLayerImport::tileAnimations(const std::vector<uint32_t>& paletteIds, const std::string& where,
                                     Json& out)
{
    // Parallel arrays with one entry per frame: a tile at palette index 2 with three frames adds
    // slot 2 three times. Slots count from 0, unlike the values in the renderer's cells, which are
    // one higher.
    Json slots = Json::array(), frames = Json::array(), durations = Json::array();
    for (size_t i = 0; i < paletteIds.size(); ++i) {
        const TiledTileset* set = s_.map.tilesetFor(paletteIds[i]);
        const TiledTile* tile = set ? set->tile(int(paletteIds[i] - set->firstGid)) : nullptr;
        if (!tile || tile->animation.empty())
            continue;
        const std::string tileWhere =
            where + ": tile set \"" + set->label() + "\", tile " + std::to_string(tile->id) + ", animation";
        for (const TiledFrame& fr : tile->animation) {
            // The limit is at least 1, so frame 0 is accepted even when the set gives no tile
            // count.
            if (fr.tileId >= std::max(set->tileCount, 1))
                return fail(tileWhere, "frame tile " + std::to_string(fr.tileId) + " is not in the tile set");
            const TileSprite* ts = nullptr;
            // Frame tiles need not occur in the layer, so their sprites are looked up here; one
            // that cannot be loaded fails the layer.
            if (!tileSprite(set->firstGid + uint32_t(fr.tileId), tileWhere, ts))
                return false;
            slots.push_back(int(i));
            frames.push_back(ts->name);
            // Tiled gives milliseconds and the component gets seconds: 150 becomes 0.15.
            durations.push_back(float(fr.durationMs) / 1000.0f);
        }
    }
    if (!slots.empty())
        out = {{"type", "TileAnimator"},
               {"slots", std::move(slots)},
               {"frames", std::move(frames)},
               {"durations", std::move(durations)}};
    return true;
}

bool TileLayerImport::tileLayer(const FlatLayer& f)
{
    const std::string where = at(f);
    const TiledLayer& l = *f.layer;
    std::string physics, material, sorting = "Default";
    int order = f.order;
    int solidHeight = 0;
    bool background = false;
    // The values set above are the defaults, since an absent property changes nothing. Properties
    // are read before visibility is tested, so a wrong type is an error on a hidden layer too.
    if (!getInt(f.properties, "solidHeight", solidHeight, where) ||
        !getString(f.properties, "physicsLayer", physics, where) ||
        !getString(f.properties, "material", material, where) ||
        !getString(f.properties, "sortingLayer", sorting, where) ||
        !getInt(f.properties, "orderInLayer", order, where) ||
        !getBool(f.properties, "background", background, where))
        return false;
    if (solidHeight < 0 || solidHeight > s_.map.tileHeight)
        return fail(where, "solidHeight " + std::to_string(solidHeight) + ": expected 0 (whole cells) to " +
                               std::to_string(s_.map.tileHeight) + " map pixels");
    if (!physics.empty() && s_.layers.find(physics) < 0)
        return fail(where,
                    "unknown physics layer \"" + physics + "\" (expected a layer of settings/physics.json)");
    // A hidden layer with a physics layer still gets its colliders, but no renderer or animator;
    // without one it makes no nodes.
    const bool draws = f.visible;
    if (!draws && physics.empty())
        return true;

    // The filled cells, by the room that holds each cell's centre (the last bucket: no room).
    const int w = l.width, h = l.height;
    std::vector<std::vector<int>> buckets(s_.rooms.size() + 1);
    for (int r = 0; r < h; ++r)
        for (int c = 0; c < w; ++c) {
            const uint32_t gid = l.cells[size_t(r) * size_t(w) + size_t(c)];
            if ((gid & kTiledGidMask) == 0)
                continue;
            const TileSprite* ts = nullptr;
            // Also fills s_.tileSprites for the palette step below, whose at() would throw for an
            // id that was never looked up.
            if (!tileSprite(gid, where + ", cell (" + std::to_string(c) + ", " + std::to_string(r) + ")", ts))
                return false;
            const Vec2 centre = s_.toWorld((c + 0.5) * s_.map.tileWidth + f.offsetX,
                                           (r + 0.5) * s_.map.tileHeight + f.offsetY);
            const Room* room = s_.roomAt(centre);
            // The pointer difference is the room's index, which requires roomAt() to return an
            // element of s_.rooms.
            buckets[room ? size_t(room - s_.rooms.data()) : s_.rooms.size()].push_back(r * w + c);
        }

    for (size_t b = 0; b < buckets.size(); ++b) {
        if (buckets[b].empty())
            continue;
        const Room* room = b < s_.rooms.size() ? &s_.rooms[b] : nullptr;
        // Grid rows count from the bottom in the world.
        int c0 = w, c1 = -1, r0 = h, r1 = -1;
        for (int i : buckets[b]) {
            // Tiled stores rows from the top. With w = 20 and h = 10, index 47 is column 7 of map
            // row 2, which is grid row 7.
            const int c = i % w, row = h - 1 - i / w;
            c0 = std::min(c0, c);
            c1 = std::max(c1, c);
            r0 = std::min(r0, row);
            r1 = std::max(r1, row);
        }
        // The grid is cropped to the cells in use: columns 3 to 7 give 5 columns.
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
                sprites.push_back(s_.tileSprites.at(id).name);
                it = paletteIds.end() - 1;
            }
            const size_t cell = size_t(h - 1 - i / w - r0) * size_t(cols) + size_t(i % w - c0);
            // Palette positions are stored plus one because 0 marks an empty cell; the flip flags
            // are added on top.
            cells[cell] = int(it - paletteIds.begin() + 1) | cellFlags(gid);
            solid[cell] = 1;
        }
        // The lower left corner of the cropped grid, from which cells and collider offsets are
        // measured. Map y grows downwards, so the lower edge of grid row r0 is at h - r0 cells:
        // with h = 10 and r0 = 2 that is map row 7, ending at 8.
        const Vec2 corner =
            s_.toWorld(c0 * s_.map.tileWidth + f.offsetX, (h - r0) * s_.map.tileHeight + f.offsetY);
        const Vec2 cellSize(float(s_.map.tileWidth * s_.scale), float(s_.map.tileHeight * s_.scale));
        // Relative to the room's centre when there is a room, otherwise the world position.
        Json obj = {{"name", l.name}, {"position", vec2(corner - (room ? room->centre() : Vec2(0, 0)))}};
        Json comps = Json::array();
        if (draws) {
            Json tint = Json::array({1, 1, 1, f.opacity});
            if (!l.tintColor.empty() && !parseTint(l.tintColor, f.opacity, tint))
                return fail(where, "tintcolor \"" + l.tintColor + "\": expected #rrggbb or #aarrggbb");
            // `sprites` and `cells` are moved from here on; the animator uses paletteIds and the
            // colliders use `solid`.
            comps.push_back({{"type", "TileMapRenderer"},
                             {"columns", cols},
                             {"rows", rows},
                             {"cellSize", vec2(cellSize)},
                             {"pixelSize", float(s_.scale)},
                             {"sprites", std::move(sprites)},
                             {"cells", std::move(cells)},
                             {"color", std::move(tint)},
                             {"sortingLayer", sorting},
                             {"orderInLayer", order}});
            Json animator;
            if (!tileAnimations(paletteIds, where, animator))
                return false;
            if (!animator.is_null())
                comps.push_back(std::move(animator));
        }
        if (!physics.empty()) {
            obj["layer"] = physics;
            rects_.clear();
            mergeSolidCells(solid, cols, rows, rects_);
            auto addBox = [&](Vec2 size, Vec2 centre) {
                Json box = {{"type", "BoxCollider"}, {"size", vec2(size)}, {"offset", vec2(centre)}};
                if (!material.empty())
                    box["material"] = material;
                comps.push_back(std::move(box));
            };
            // A layer whose tiles draw only a thin board (planks) collides with the top
            // `solidHeight` map pixels of each cell: one box per row of a run.
            const float solid = solidHeight > 0 ? float(solidHeight * s_.scale) : cellSize.y;
            for (const CellRect& rc : rects_) {
                // Offsets count from the grid's corner: a run at column 2 that is 3 cells wide,
                // with cells 0.5 wide, is centred at 1.75.
                const float x = (float(rc.x) + float(rc.w) * 0.5f) * cellSize.x;
                // Full cells leave no gap between rows, so one box covers the whole rectangle.
                if (solidHeight == 0 || solidHeight == s_.map.tileHeight) {
                    addBox(Vec2(float(rc.w), float(rc.h)) * cellSize,
                           Vec2(x, (float(rc.y) + float(rc.h) * 0.5f) * cellSize.y));
                    continue;
                }
                for (int k = 0; k < rc.h; ++k)
                    addBox(Vec2(float(rc.w) * cellSize.x, solid),
                           Vec2(x, float(rc.y + k + 1) * cellSize.y - solid * 0.5f));
            }
        }
        obj["components"] = std::move(comps);
        // Cells outside the rooms go to the top level (-1), where "background" has no effect.
        s_.addNode(room ? (background ? room->background : room->platforms) : -1, std::move(obj), where);
    }
    return true;
}

} // namespace detail
} // namespace eng
