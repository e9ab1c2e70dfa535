/*
 * Works out the benchmark room from constants alone. Tiles are first marked in a 40 by 24 grid,
 * where one tile is one unit and row 0 is the floor; they are then counted and merged into
 * rectangles. Zones, loose bodies and probe centres are placed by formula, without looking at the
 * grid.
 */
#include "BenchRoom.h"

#include <array>

namespace bench {
namespace {

constexpr int kWidth = 40;
constexpr int kHeight = 24;

// Greedy merge: runs of tiles along each row, then identical runs stacked into one rectangle.
std::vector<Rect> mergeTiles(const std::array<std::array<bool, kWidth>, kHeight>& solid)
{
    // The ends are exclusive: a run covers x0 to x1 - 1 and y0 to y1 - 1, so differences are sizes
    // in tiles.
    struct Run {
        int x0, x1, y0, y1;
    };
    // Rectangles in open reach up to the row just handled and can still grow; those in done
    // cannot.
    std::vector<Run> open, done;
    for (int y = 0; y < kHeight; ++y) {
        std::vector<Run> row;
        for (int x = 0; x < kWidth;) {
            if (!solid[size_t(y)][size_t(x)]) {
                ++x;
                continue;
            }
            int end = x;
            while (end < kWidth && solid[size_t(y)][size_t(end)])
                ++end;
            row.push_back({x, end, y, y + 1});
            x = end;
        }
        std::vector<Run> next;
        for (Run r : row) {
            bool merged = false;
            for (Run& o : open)
                if (o.x0 == r.x0 && o.x1 == r.x1 && o.y1 == y) {
                    // The floor shows it: row 0 gives x 0 to 40, y 0 to 1; row 1 has the same
                    // span, so y1 becomes 2 and the result is one 40 by 2 rectangle centred on
                    // (20, 1).
                    o.y1 = y + 1;
                    next.push_back(o);
                    // Marks the run as carried over, so the loop below does not also put it in
                    // done.
                    o.x0 = -1;
                    merged = true;
                    break;
                }
            if (!merged)
                next.push_back(r);
        }
        for (const Run& o : open)
            if (o.x0 >= 0)
                done.push_back(o);
        open = next;
    }
    // Rectangles touching the top row are still open when the rows run out.
    done.insert(done.end(), open.begin(), open.end());
    std::vector<Rect> out;
    for (const Run& r : done)
        out.push_back(
            {eng::Vec2((r.x0 + r.x1) * 0.5f, (r.y0 + r.y1) * 0.5f), eng::Vec2(r.x1 - r.x0, r.y1 - r.y0)});
    return out;
}

} // namespace

RoomPlan makeRoomPlan()
{
    std::array<std::array<bool, kWidth>, kHeight> solid{};
    // Does no bounds check, so the whole block must lie inside the grid. Blocks may overlap.
    auto fill = [&](int x0, int y0, int w, int h) {
        for (int y = y0; y < y0 + h; ++y)
            for (int x = x0; x < x0 + w; ++x)
                solid[size_t(y)][size_t(x)] = true;
    };
    fill(0, 0, kWidth, 2);           // floor
    fill(0, kHeight - 1, kWidth, 1); // ceiling
    fill(0, 0, 2, kHeight);          // walls
    fill(kWidth - 2, 0, 2, kHeight);
    for (int i = 0; i < 8; ++i) // ledges
        fill(4 + (i % 4) * 9, 5 + (i / 4) * 7 + (i % 2) * 3, 6, 1);
    fill(10, 2, 4, 3); // steps and blocks
    fill(24, 2, 6, 2);
    fill(30, 2, 3, 5);
    fill(17, 14, 5, 3);
    fill(2, 20, 12, 2); // an upper shelf and a pillar
    fill(26, 18, 12, 2);
    fill(19, 2, 2, 8);
    fill(34, 9, 4, 4);

    RoomPlan plan;
    // Counting the grid rather than the fills counts overlapped tiles once.
    for (const auto& row : solid)
        for (bool s : row)
            plan.tileCount += s ? 1 : 0;
    plan.solids = mergeTiles(solid);
    for (int i = 0; i < 10; ++i)
        plan.triggers.push_back({eng::Vec2(4.5f + i * 3.4f, 3 + (i % 3) * 5.0f), eng::Vec2(2, 2)});
    plan.hero = eng::Vec2(6, 3);
    for (int i = 0; i < 20; ++i)
        plan.loose.push_back(eng::Vec2(5.5f + (i % 10) * 3.1f, 4 + (i / 10) * 8.0f));
    plan.roomMin = eng::Vec2(0, 0);
    plan.roomMax = eng::Vec2(kWidth, kHeight);
    // Dividing by 99 puts the first and last of 100 columns exactly at 0.2 and 39.8, and the rows
    // at 0.2 and 23.8.
    for (int y = 0; y < 100; ++y)
        for (int x = 0; x < 100; ++x)
            plan.probes.push_back(
                eng::Vec2(0.2f + x * (kWidth - 0.4f) / 99, 0.2f + y * (kHeight - 0.4f) / 99));
    return plan;
}

} // namespace bench
