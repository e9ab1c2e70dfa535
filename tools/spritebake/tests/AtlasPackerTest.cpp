/*
 * Checks packAtlas on generated frames: that cells stay apart, that pixels and borders are copied,
 * that input order has no effect and that oversized art is refused. makeFrames draws the images
 * and itemsFor wraps them as items that point back into that vector. The number in an item's name
 * is what ties a placement to its source frame.
 */
#include "AtlasPacker.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace spritebake {
namespace {

// Frames of assorted sizes, each filled with a colour that encodes its index.
std::vector<Image> makeFrames(int count)
{
    std::vector<Image> frames;
    unsigned seed = 7;
    for (int i = 0; i < count; ++i) {
        // A fixed seed and unsigned wrap-around give the same frames on every run. Sizes come from
        // the higher bits and run from 1 to 40.
        seed = seed * 1103515245u + 12345u;
        const int w = 1 + int((seed >> 8) % 40);
        const int h = 1 + int((seed >> 16) % 40);
        Image img(w, h);
        for (int y = 0; y < h; ++y) {
            for (int x = 0; x < w; ++x) {
                // Green and blue hold the position, so a shifted or flipped copy shows up as well
                // as a swapped frame. The index fits in a byte for up to 256 frames.
                img.at(x, y) = Rgba{std::uint8_t(i), std::uint8_t(x), std::uint8_t(y), 255};
            }
        }
        frames.push_back(std::move(img));
    }
    return frames;
}

// Items keep pointers to the elements, so `frames` must outlive them and must not be resized
// meanwhile.
std::vector<PackItem> itemsFor(const std::vector<Image>& frames)
{
    std::vector<PackItem> items;
    for (std::size_t i = 0; i < frames.size(); ++i) {
        items.push_back(PackItem{"set/f" + std::to_string(i), &frames[i], 0.5, 0.0});
    }
    return items;
}

bool isPowerOfTwo(int v)
{
    // Clearing the lowest set bit leaves nothing for a power of two: 8 & 7 is 0, but 12 & 11 is 8.
    // Zero would pass that test, hence v > 0.
    return v > 0 && (v & (v - 1)) == 0;
}

TEST(AtlasPacker, CellsWithTheirBordersNeverOverlapAndStayInside)
{
    const auto frames = makeFrames(150);
    std::string error;
    const auto atlas = packAtlas(itemsFor(frames), &error);
    ASSERT_TRUE(atlas) << error;
    EXPECT_TRUE(isPowerOfTwo(atlas->image.width));
    EXPECT_TRUE(isPowerOfTwo(atlas->image.height));
    ASSERT_EQ(atlas->placements.size(), frames.size());

    const auto& p = atlas->placements;
    for (std::size_t i = 0; i < p.size(); ++i) {
        EXPECT_GE(p[i].x - kExtrude, 0);
        EXPECT_GE(p[i].y - kExtrude, 0);
        EXPECT_LE(p[i].x + p[i].w + kExtrude, atlas->image.width);
        EXPECT_LE(p[i].y + p[i].h + kExtrude, atlas->image.height);
        for (std::size_t j = i + 1; j < p.size(); ++j) {
            // Two cells are apart when one ends before the other begins on either axis, each grown
            // by its border. Borders may touch: with a border of 1, a cell at x 1 of width 4 ends
            // at 6, so its right-hand neighbour may start at x 7.
            const bool apart = p[i].x + p[i].w + kExtrude <= p[j].x - kExtrude ||
                               p[j].x + p[j].w + kExtrude <= p[i].x - kExtrude ||
                               p[i].y + p[i].h + kExtrude <= p[j].y - kExtrude ||
                               p[j].y + p[j].h + kExtrude <= p[i].y - kExtrude;
            EXPECT_TRUE(apart) << p[i].name << " overlaps " << p[j].name;
        }
    }
}

TEST(AtlasPacker, EveryFrameIsCopiedWithItsEdgesRepeatedAround)
{
    const auto frames = makeFrames(40);
    const auto atlas = packAtlas(itemsFor(frames), nullptr);
    ASSERT_TRUE(atlas);
    for (const Placement& p : atlas->placements) {
        // Dropping the five characters of "set/f" leaves the index, so "set/f12" gives 12 and the
        // check does not depend on the order of placements.
        const int index = std::stoi(p.name.substr(5));
        const Image& src = frames[std::size_t(index)];
        ASSERT_EQ(p.w, src.width);
        ASSERT_EQ(p.h, src.height);
        // Running from -1 to the size itself takes in a ring one pixel wide. Clamping maps each
        // ring position to the nearest edge pixel, and the ring's corners to the frame's corners.
        for (int y = -1; y <= src.height; ++y) {
            for (int x = -1; x <= src.width; ++x) {
                const Rgba expected =
                    src.at(std::clamp(x, 0, src.width - 1), std::clamp(y, 0, src.height - 1));
                ASSERT_EQ(atlas->image.at(p.x + x, p.y + y), expected) << p.name << " at " << x << "," << y;
            }
        }
    }
}

TEST(AtlasPacker, InputOrderDoesNotChangeTheResult)
{
    const auto frames = makeFrames(60);
    auto items = itemsFor(frames);
    const auto a = packAtlas(items, nullptr);
    // Only the items are reversed; their pointers still lead to the same images.
    std::reverse(items.begin(), items.end());
    const auto b = packAtlas(items, nullptr);
    ASSERT_TRUE(a && b);
    EXPECT_EQ(a->image.pixels, b->image.pixels);
    ASSERT_EQ(a->placements.size(), b->placements.size());
    // Comparing by index also requires both results to list their placements in the same order.
    for (std::size_t i = 0; i < a->placements.size(); ++i) {
        EXPECT_EQ(a->placements[i].name, b->placements[i].name);
        EXPECT_EQ(a->placements[i].x, b->placements[i].x);
        EXPECT_EQ(a->placements[i].y, b->placements[i].y);
    }
}

TEST(AtlasPacker, TooMuchArtFailsWithOneLine)
{
    const Image huge(kMaxAtlasSize, 8); // its border makes it wider than any atlas
    std::string error;
    EXPECT_FALSE(packAtlas({PackItem{"big/one", &huge, 0.5, 0.0}}, &error));
    EXPECT_NE(error.find("do not fit"), std::string::npos) << error;
}

} // namespace
} // namespace spritebake
