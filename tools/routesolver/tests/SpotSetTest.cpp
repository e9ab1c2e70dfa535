/*
 * Pins down when SpotSet treats two landings as one: the same support, the same height and an x
 * within the distance given to the constructor. It also checks that the first spot of a merged
 * group stays the reference for later ones.
 */
#include "SpotSet.h"

#include <gtest/gtest.h>

namespace routesolver {
namespace {

Spot spot(float x, float y, Support s)
{
    Spot p;
    p.x = x;
    p.y = y;
    p.room = 0;
    p.support = s;
    return p;
}

const Support kFloor{-1200, 0, 1200, 100};
const Support kLedge{-300, 500, 200, 600};

TEST(SpotSet, MergesCloseSpotsOnTheSameSupportOnly)
{
    struct Case {
        const char* what;
        Spot second;
        bool merges;
    };
    // The first spot is at x 1.0 and the distance is 0.4, so 1.39 (0.39 away) merges and 1.41
    // (0.41 away) does not.
    const Case cases[] = {
        {"same place", spot(1.0f, 1.0f, kFloor), true},
        {"within the distance", spot(1.39f, 1.0f, kFloor), true},
        {"within the distance, other side", spot(0.61f, 1.0f, kFloor), true},
        {"just beyond", spot(1.41f, 1.0f, kFloor), false},
        {"same x, other support", spot(1.0f, 1.0f, kLedge), false},
        {"same support, other height (a step)", spot(1.0f, 1.5f, kFloor), false},
    };
    for (const Case& c : cases) {
        SpotSet set(0.4f);
        ASSERT_TRUE(set.add(spot(1.0f, 1.0f, kFloor)).second);
        const auto [index, isNew] = set.add(c.second);
        EXPECT_EQ(!isNew, c.merges) << c.what;
        // A merge hands back the index of the spot already stored, 0, while a new spot is appended
        // at 1.
        EXPECT_EQ(index, c.merges ? 0 : 1) << c.what;
        EXPECT_EQ(set.size(), c.merges ? 1 : 2) << c.what;
    }
}

TEST(SpotSet, AMergedLandingKeepsTheFirstSpot)
{
    SpotSet set(0.4f);
    set.add(spot(1.0f, 1.0f, kFloor));
    set.add(spot(1.3f, 1.0f, kFloor));
    EXPECT_FLOAT_EQ(set[0].x, 1.0f);
    // A chain of close landings does not drift: 1.6 is beyond the kept spot at 1.0.
    EXPECT_TRUE(set.add(spot(1.6f, 1.0f, kFloor)).second);
    EXPECT_EQ(set.find(spot(1.2f, 1.0f, kFloor)), 0);
    EXPECT_EQ(set.find(spot(5.0f, 1.0f, kFloor)), -1);
}

} // namespace
} // namespace routesolver
