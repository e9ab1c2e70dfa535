// The room check: which rooms a check leaves active, the neighbours it remembers, the water sheep.
#include "RoomsFixture.h"
#include "game/world/ProgressKeys.h"

#include <gtest/gtest.h>
#include <ostream>
#include <set>
#include <vector>

namespace {

using test::RoomsFixture;

std::set<int> allRooms()
{
    std::set<int> s;
    for (int i = 0; i < RoomsFixture::kRooms; ++i)
        s.insert(i);
    return s;
}

struct Case {
    const char* name;
    std::vector<int> checks; // the hero's room at each check; -1 = on a box edge, no boundary active
    std::set<int> active;    // rooms whose platforms are active after the last check
    int minG, maxG;
};

void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class RoomCheck : public ::testing::TestWithParam<Case> {};

TEST_P(RoomCheck, LeavesTheHerosRoomAndItsNeighboursActive)
{
    RoomsFixture f;
    for (int room : GetParam().checks)
        f.check(room);
    EXPECT_EQ(f.activeRooms(), GetParam().active);
    EXPECT_EQ(f.level->lowerNeighbour(), GetParam().minG);
    EXPECT_EQ(f.level->upperNeighbour(), GetParam().maxG);
    EXPECT_FALSE(game::CheckPlayerPos::CheckPos) << "the check clears its flag";
}

INSTANTIATE_TEST_SUITE_P(
    Table, RoomCheck,
    ::testing::Values(
        // Room 0 stops the loop: nothing is switched off and the music is left alone.
        Case{"Room0", {0}, allRooms(), 0, 1},
        // maxG starts at 0, so the first check spares room 0.
        Case{"FirstCheckSparesRoom0", {10}, {0, 9, 10, 11}, 9, 11},
        Case{"NextRoomUp", {10, 11}, {10, 11, 12}, 10, 12},
        // The room below the hero is switched off early in the pass, then on again.
        Case{"BackDown", {10, 11, 10}, {9, 10, 11}, 9, 11},
        // The last room has no upper neighbour: maxG keeps the previous check's value and is spared.
        Case{"LastRoom", {10, 11, 37}, {12, 36, 37}, 36, 12},
        // On a box edge no boundary is active: every room but the one at maxG goes off.
        Case{"OnABoxEdge", {10, 11, -1}, {12}, 10, 12}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(RoomCheck, RunsOnlyWhenTheFlagIsRaised)
{
    RoomsFixture f;
    f.boundary(20)->setActive(true);
    f.w.step(5);
    EXPECT_EQ(f.activeRooms(), allRooms());
    game::CheckPlayerPos::CheckPos = true;
    f.w.step();
    EXPECT_EQ(f.activeRooms(), (std::set<int>{0, 19, 20, 21}));
}

struct SheepCase {
    int room;
    int panic;
    int rezzettaFree;
    bool shown;
};

TEST(RoomCheck, WaterSheepShowsInRooms33To35UntilItPanics)
{
    const SheepCase cases[] = {
        {33, 0, 0, true},
        {35, 0, 0, true},
        {34, 1, 0, false},
        {32, 0, 0, false},
        {36, 0, 0, false},
        // Freed at scene start hides it, yet the check shows it again while "Panic" is 0.
        {34, 0, 1, true},
        {34, 1, 1, false},
    };
    for (const SheepCase& c : cases) {
        RoomsFixture f([&](eng::ProgressStore& s) {
            game::set(s, game::keys::Panic, c.panic);
            game::set(s, game::keys::RezzettaFree, c.rezzettaFree);
        });
        eng::Object* sheep = f.w.find("/WaterSheep");
        EXPECT_EQ(sheep->activeSelf(), c.panic == 0 && c.rezzettaFree == 0) << "at scene start";
        f.check(c.room);
        EXPECT_EQ(sheep->activeSelf(), c.shown) << "room " << c.room << " panic " << c.panic;
    }
}

TEST(RoomCheck, ShortArraysAreReportedAndNeverReadPastTheirEnd)
{
    test::TestWorld w;
    eng::LogCapture log;
    w.load(R"({"version":1,"objects":[
        {"name":"R0","children":[{"name":"Boundary"}]},{"name":"R1","children":[{"name":"Boundary","active":false}]},
        {"name":"P0"},
        {"name":"LevelManager","components":[{"type":"LevelManager","GridPlatforms":["/P0"],
            "Boundarys":["/R0/Boundary","/R1/Boundary"]}]}]})");
    EXPECT_TRUE(log.contains("2 Boundarys but 1 GridPlatforms and 0 GridBackgrounds"));
    game::CheckPlayerPos::CheckPos = true;
    w.step();
    EXPECT_TRUE(w.find("/P0")->activeSelf());
    EXPECT_FALSE(game::CheckPlayerPos::CheckPos);
}

} // namespace
