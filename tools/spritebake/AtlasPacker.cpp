/*
 * Sorts pointers to the frames, tries a shelf layout at doubling widths until one fits a square of
 * that width, then copies each frame with its border into the atlas and records where it landed.
 * The cells vector ties the steps together: shelfPack fills it in sorted order, so index i means
 * the same frame in cells and in order.
 */
#include "AtlasPacker.h"

#include <algorithm>
#include <numeric>

namespace spritebake {
namespace {

// Doubles from 1 until v is reached: 33 gives 64, 64 stays 64, and anything up to 1 gives 1.
int nextPowerOfTwo(int v)
{
    int p = 1;
    while (p < v) {
        p *= 2;
    }
    return p;
}

// Shelf packing along rows of the given width; returns the used height, or -1 if an item is wider.
int shelfPack(const std::vector<const PackItem*>& order, int width, std::vector<std::pair<int, int>>& cells)
{
    // One vector serves each width tried, so cells left by a rejected width have to go first.
    cells.clear();
    int x = 0;
    int y = 0;
    int shelfHeight = 0;
    for (const PackItem* item : order) {
        const int cw = item->image->width + 2 * kExtrude;
        const int ch = item->image->height + 2 * kExtrude;
        if (cw > width) {
            return -1;
        }
        // Two frames of 8x8 have cells of 10x10. At width 16 the second would end at 20, so it
        // opens a new shelf at x 0, y 10.
        if (x + cw > width) {
            y += shelfHeight;
            x = 0;
            shelfHeight = 0;
        }
        cells.emplace_back(x, y);
        x += cw;
        shelfHeight = std::max(shelfHeight, ch);
    }
    // The last shelf is still open and not yet counted in y. Without items the result is 0.
    return y + shelfHeight;
}

void blitExtruded(const Image& src, Image& dst, int cellX, int cellY)
{
    // Runs one border beyond the frame on each side and clamps back into it, so column -1 reads
    // column 0 and a corner repeats the corner pixel. The frame needs at least one pixel each way
    // for the clamp bounds to be valid.
    for (int y = -kExtrude; y < src.height + kExtrude; ++y) {
        const int sy = std::clamp(y, 0, src.height - 1);
        for (int x = -kExtrude; x < src.width + kExtrude; ++x) {
            const int sx = std::clamp(x, 0, src.width - 1);
            dst.at(cellX + kExtrude + x, cellY + kExtrude + y) = src.at(sx, sy);
        }
    }
}

} // namespace

std::optional<PackedAtlas> packAtlas(const std::vector<PackItem>& items, std::string* error)
{
    std::vector<const PackItem*> order;
    order.reserve(items.size());
    for (const auto& item : items) {
        order.push_back(&item);
    }
    // Tall frames first keeps shelves tight; the name breaks ties so input order never matters.
    std::sort(order.begin(), order.end(), [](const PackItem* a, const PackItem* b) {
        if (a->image->height != b->image->height) {
            return a->image->height > b->image->height;
        }
        if (a->image->width != b->image->width) {
            return a->image->width > b->image->width;
        }
        return a->name < b->name;
    });

    std::vector<std::pair<int, int>> cells;
    int width = 0;
    int height = 0;
    for (int w = 16; w <= kMaxAtlasSize; w *= 2) {
        const int used = shelfPack(order, w, cells);
        // The rounded height is what must fit: at width 64, 40 used rows give 64x64, but 65 round
        // up to 128 and the loop moves on to the next width.
        if (used >= 0 && nextPowerOfTwo(std::max(used, 1)) <= w) {
            width = w;
            height = nextPowerOfTwo(std::max(used, 1));
            break;
        }
    }
    if (width == 0) {
        if (error) {
            *error = "the frames do not fit into one " + std::to_string(kMaxAtlasSize) + "x" +
                     std::to_string(kMaxAtlasSize) + " atlas: expected fewer or smaller frames";
        }
        return std::nullopt;
    }

    PackedAtlas atlas;
    atlas.image = Image(width, height);
    for (std::size_t i = 0; i < order.size(); ++i) {
        const PackItem& item = *order[i];
        blitExtruded(*item.image, atlas.image, cells[i].first, cells[i].second);
        atlas.placements.push_back(Placement{item.name, cells[i].first + kExtrude, cells[i].second + kExtrude,
                                             item.image->width, item.image->height, item.pivotX,
                                             item.pivotY});
    }
    std::sort(atlas.placements.begin(), atlas.placements.end(),
              [](const Placement& a, const Placement& b) { return a.name < b.name; });
    return atlas;
}

} // namespace spritebake
