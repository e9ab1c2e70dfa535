#include "engine/render/TileMapRenderer.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/SortingLayers.h"
#include "engine/render/SpriteBatch.h"

#include <algorithm>
#include <cmath>

namespace eng {
namespace {

// For each combination of flip flags (bit 0 diagonal, bit 1 x, bit 2 y): for each corner of the
// sprite's picture (bottom-left, bottom-right, top-right, top-left), the corner of the cell's quad
// that shows it. Mirroring and turning a tile is a reordering of its quad's corners.
struct CornerTable {
    int quadCorner[8][4];
};

constexpr CornerTable makeCornerTable()
{
    // The corners in a unit square with y pointing down, the way the map editor flips tiles.
    constexpr int cx[4] = {0, 1, 1, 0};
    constexpr int cy[4] = {1, 1, 0, 0};
    CornerTable t{};
    for (int f = 0; f < 8; ++f)
        for (int q = 0; q < 4; ++q) {
            // The picture's point that quad corner q shows: undo y, then x, then the diagonal.
            int x = cx[q], y = cy[q];
            if (f & 4)
                y = 1 - y;
            if (f & 2)
                x = 1 - x;
            if (f & 1) {
                int s = x;
                x = y;
                y = s;
            }
            for (int p = 0; p < 4; ++p)
                if (cx[p] == x && cy[p] == y)
                    t.quadCorner[f][p] = q;
        }
    return t;
}

constexpr CornerTable kCorners = makeCornerTable();

int flipIndex(int value)
{
    return ((value & TileMapRenderer::kFlipDiagonal) ? 1 : 0) | ((value & TileMapRenderer::kFlipX) ? 2 : 0) |
           ((value & TileMapRenderer::kFlipY) ? 4 : 0);
}

} // namespace

void TileMapRenderer::describe(TypeBuilder<TileMapRenderer>& t)
{
    t.field("columns", &TileMapRenderer::columns);
    t.field("rows", &TileMapRenderer::rows);
    t.field("cellSize", &TileMapRenderer::cellSize);
    t.field("pixelSize", &TileMapRenderer::pixelSize);
    t.field("sprites", &TileMapRenderer::sprites);
    t.field("cells", &TileMapRenderer::cells);
    t.field("color", &TileMapRenderer::color);
    t.property<std::string>(
        "sortingLayer", [](const TileMapRenderer& r) { return r.sortingLayer(); },
        [](TileMapRenderer& r, const std::string& name) { r.setSortingLayer(name); });
    t.field("orderInLayer", &TileMapRenderer::orderInLayer);
}

int TileMapRenderer::cell(int column, int row) const
{
    if (column < 0 || row < 0 || column >= columns || row >= rows)
        return 0;
    const size_t i = size_t(row) * size_t(columns) + size_t(column);
    return i < cells.size() ? cells[i] : 0;
}

const Sprite* TileMapRenderer::spriteAt(int column, int row) const
{
    const int index = (cell(column, row) & kIndexMask) - 1;
    if (index < 0 || index >= int(sprites.size()))
        return nullptr;
    return sprites[size_t(index)].get();
}

bool TileMapRenderer::drawOrder(const SortingLayers& layers, DrawOrder& out)
{
    if (columns <= 0 || rows <= 0 || sprites.empty())
        return false;
    if (cells.size() != size_t(columns) * size_t(rows)) {
        if (!warnedCells_)
            Log::warning("TileMapRenderer on " + object().path() + ": " + std::to_string(cells.size()) +
                         " cells for a grid of " + std::to_string(columns) + "x" + std::to_string(rows) +
                         "; drawing nothing");
        warnedCells_ = true;
        return false;
    }
    fillOrder(layers, orderInLayer, "TileMapRenderer", out);
    return true;
}

bool TileMapRenderer::shownCells(const CameraView& view, const glm::mat4& m, Shown& out) const
{
    // The largest picture, in cells: pictures reach up and right from their cell.
    float reachX = 1, reachY = 1;
    for (const Asset<Sprite>& s : sprites)
        if (s) {
            const float w = float(s->w) * pixelSize / cellSize.x, h = float(s->h) * pixelSize / cellSize.y;
            reachX = std::max({reachX, w, h * cellSize.y / cellSize.x});
            reachY = std::max({reachY, h, w * cellSize.x / cellSize.y});
        }

    // The cells under the camera's view: its corners in the grid's space.
    const Rect shown = view.worldBounds();
    const glm::mat4 inv = glm::inverse(m);
    float minX = 1e30f, minY = 1e30f, maxX = -1e30f, maxY = -1e30f;
    const Vec2 viewCorners[4] = {shown.min(), {shown.right(), shown.y}, shown.max(), {shown.x, shown.top()}};
    for (const Vec2& c : viewCorners) {
        const Vec2 l(inv * glm::vec4(c, 0, 1));
        minX = std::min(minX, l.x);
        maxX = std::max(maxX, l.x);
        minY = std::min(minY, l.y);
        maxY = std::max(maxY, l.y);
    }
    out.c0 = std::max(0, int(std::floor(minX / cellSize.x - reachX)));
    out.c1 = std::min(columns - 1, int(std::floor(maxX / cellSize.x)));
    out.r0 = std::max(0, int(std::floor(minY / cellSize.y - reachY)));
    out.r1 = std::min(rows - 1, int(std::floor(maxY / cellSize.y)));
    out.reachX = reachX;
    out.reachY = reachY;
    return out.c0 <= out.c1 && out.r0 <= out.r1;
}

void TileMapRenderer::draw(SpriteBatch& batch, const CameraView& view)
{
    if (cellSize.x <= 0 || cellSize.y <= 0)
        return;
    const glm::mat4 m = object().localToWorld();
    const Vec2 origin(m[3]), ex(m[0]), ey(m[1]);
    Shown cellsShown;
    if (!shownCells(view, m, cellsShown))
        return;
    const int c0 = cellsShown.c0, c1 = cellsShown.c1, r0 = cellsShown.r0, r1 = cellsShown.r1;

    auto toWorld = [&](float lx, float ly) { return view.snapToPixel(origin + ex * lx + ey * ly); };
    const Color tint = color;
    // Opaque tiles are drawn unblended. With opaque and see-through tiles mixed, the opaque ones go
    // first, which changes nothing only where tiles stay inside their cells (they never overlap);
    // else every tile is blended, in grid order.
    bool anyOpaque = false, anyClear = false;
    for (const Asset<Sprite>& s : sprites)
        if (s)
            (s->opaque ? anyOpaque : anyClear) = true;
    const bool allOpaque = tint.a >= 1 && anyOpaque && !anyClear;
    const bool split =
        tint.a >= 1 && anyOpaque && anyClear && cellsShown.reachX <= 1 && cellsShown.reachY <= 1;
    for (int pass = split ? 0 : 1; pass < 2; ++pass) {
        for (int r = r0; r <= r1; ++r) {
            const int* row = cells.data() + size_t(r) * size_t(columns);
            for (int c = c0; c <= c1; ++c) {
                const int value = row[c];
                const int index = (value & kIndexMask) - 1;
                if (index < 0 || index >= int(sprites.size()))
                    continue;
                const Sprite* s = sprites[size_t(index)].get();
                if (!s || !s->texture)
                    continue;
                const bool opaque = allOpaque || (split && s->opaque);
                if (split && opaque != (pass == 0))
                    continue;
                const int flips = flipIndex(value);
                // The picture's size in cells; whole numbers stay exact, so shared edges snap alike.
                float w = float(s->w) * pixelSize / cellSize.x, h = float(s->h) * pixelSize / cellSize.y;
                if (flips & 1) {
                    const float wx = h * cellSize.y / cellSize.x, hy = w * cellSize.x / cellSize.y;
                    w = wx;
                    h = hy;
                }
                const float x0 = float(c) * cellSize.x, y0 = float(r) * cellSize.y;
                const float x1 = (float(c) + w) * cellSize.x, y1 = (float(r) + h) * cellSize.y;
                const Vec2 quad[4] = {toWorld(x0, y0), toWorld(x1, y0), toWorld(x1, y1), toWorld(x0, y1)};
                const int* to = kCorners.quadCorner[flips];
                const Vec2 corners[4] = {quad[to[0]], quad[to[1]], quad[to[2]], quad[to[3]]};
                batch.drawQuad(*s->texture, corners, s->uv(), tint,
                               opaque ? BlendMode::Opaque : BlendMode::Alpha);
            }
        }
    }
}

bool TileMapRenderer::opaqueCover(const CameraView& view, Rect& out)
{
    if (cellSize.x <= 0 || cellSize.y <= 0 || color.a < 1)
        return false;
    const glm::mat4 m = object().localToWorld();
    // Only an upright grid: its cells are axis-aligned rectangles on the screen.
    if (m[0][1] != 0 || m[1][0] != 0 || m[0][0] <= 0 || m[1][1] <= 0)
        return false;
    Shown shown;
    if (!shownCells(view, m, shown) || shown.reachX > 1 || shown.reachY > 1)
        return false;
    // Every cell the view touches must hold an opaque tile that fills it.
    const Rect v = view.worldBounds();
    const Vec2 origin(m[3]);
    const float cw = cellSize.x * m[0][0], ch = cellSize.y * m[1][1];
    const int c0 = std::max(0, int(std::floor((v.x - origin.x) / cw)));
    const int c1 = std::min(columns - 1, int(std::floor((v.right() - origin.x) / cw)));
    const int r0 = std::max(0, int(std::floor((v.y - origin.y) / ch)));
    const int r1 = std::min(rows - 1, int(std::floor((v.top() - origin.y) / ch)));
    if (c0 > c1 || r0 > r1)
        return false;
    for (int r = r0; r <= r1; ++r)
        for (int c = c0; c <= c1; ++c) {
            const int value = cells[size_t(r) * size_t(columns) + size_t(c)];
            const int index = (value & kIndexMask) - 1;
            if (index < 0 || index >= int(sprites.size()))
                return false;
            const Sprite* s = sprites[size_t(index)].get();
            if (!s || !s->texture || !s->opaque || float(s->w) * pixelSize != cellSize.x ||
                float(s->h) * pixelSize != cellSize.y)
                return false;
        }
    // The covered cells as the picture draws them (snapped), clipped to the view.
    const Vec2 lo = view.snapToPixel(origin + Vec2(float(c0) * cw, float(r0) * ch));
    const Vec2 hi = view.snapToPixel(origin + Vec2(float(c1 + 1) * cw, float(r1 + 1) * ch));
    const float x0 = std::max(lo.x, v.x), y0 = std::max(lo.y, v.y);
    const float x1 = std::min(hi.x, v.right()), y1 = std::min(hi.y, v.top());
    if (x1 <= x0 || y1 <= y0)
        return false;
    out = Rect{x0, y0, x1 - x0, y1 - y0};
    return true;
}

} // namespace eng
