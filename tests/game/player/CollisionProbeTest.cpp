// The surroundings probe: which circles touch which layers.
#include "game/player/Collision.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Places a probe at a chosen point among a few boxes and compares seven results with one row of a
// table. Flags puts the row's geometry in front of the probe object, steps the world and reads the
// fields; gtest runs it once for each row. Rows are filled by position, so a new or moved field
// has to be carried into the table below. wallSide is -1 in the row with a wall on the right and 1
// in the others, with or without a wall.
struct ProbeCase {
    const char* name;
    const char* geometry; // scene objects, each followed by a comma
    eng::Vec2 probeAt;
    bool onGround, onSlippery, onWall, onRightSide, onLeftSide, onCliff;
    int wallSide;
};

class Probe : public ::testing::TestWithParam<ProbeCase> {};

TEST_P(Probe, Flags)
{
    const ProbeCase& c = GetParam();
    test::TestWorld w;
    w.load(std::string(R"({"version":1,"objects":[)") + c.geometry + R"(
        {"name":"Probe","position":[)" +
           std::to_string(c.probeAt.x) + "," + std::to_string(c.probeAt.y) + R"(],
         "components":[{"type":"Collision","groundLayer":["Ground"],"BorderWall":["BorderWall"],
           "slipperyLayer":["Slippery"],"bottomOffset":[0,0],"rightOffset":[0.45,0.5],"leftOffset":[-0.45,0.5]}]}]})");
    auto* p = w.find("/Probe")->getComponent<game::Collision>();
    EXPECT_EQ(p->wallSide, 0) << "before the first pass";
    w.step(2);
    EXPECT_EQ(p->onGround, c.onGround);
    EXPECT_EQ(p->onSlippery, c.onSlippery);
    EXPECT_EQ(p->onWall, c.onWall);
    EXPECT_EQ(p->onRightSide, c.onRightSide);
    EXPECT_EQ(p->onLeftSide, c.onLeftSide);
    EXPECT_EQ(p->onCliff, c.onCliff);
    EXPECT_EQ(p->wallSide, c.wallSide);
}

// Both boxes fill the same space, with their top at y 0 where the probe's feet are, so one pass
// must report both layers.
const char* kGroundAndIce =
    R"({"name":"G","layer":"Ground","position":[0,-0.5],"components":[{"type":"BoxCollider","size":[10,1]}]},
    {"name":"I","layer":"Slippery","position":[0,-0.5],"components":[{"type":"BoxCollider","size":[10,1]}]},)";
const char* kIceOnly =
    R"({"name":"I","layer":"Slippery","position":[0,-0.5],"components":[{"type":"BoxCollider","size":[10,1]}]},)";
// The wall's near face is at 1.1 - 0.5 = 0.6, only 0.15 from the right circle's centre at 0.45.
// The row puts the feet 0.2 above the floor, which must already be too far for ground.
const char* kLedgeWithWall =
    R"({"name":"G","layer":"Ground","position":[0,-0.5],"components":[{"type":"BoxCollider","size":[10,1]}]},
    {"name":"W","layer":"Ground","position":[1.1,2],"components":[{"type":"BoxCollider","size":[1,6]}]},)";
const char* kLeftWall =
    R"({"name":"W","layer":"Ground","position":[-1.1,2],"components":[{"type":"BoxCollider","size":[1,6]}]},)";
const char* kIceWallLeft =
    R"({"name":"W","layer":"Slippery","position":[-1.1,2],"components":[{"type":"BoxCollider","size":[1,6]}]},)";

// The row's name becomes part of the test's name, so it must be unique and hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, Probe,
    ::testing::Values(
        ProbeCase{
            "ground_and_slippery_floor", kGroundAndIce, {0, 0}, true, true, false, false, false, false, 1},
        ProbeCase{
            "slippery_only_is_not_ground", kIceOnly, {0, 0}, false, true, false, false, false, false, 1},
        ProbeCase{"feet_above_ledge_cliff_not_ground",
                  kLedgeWithWall,
                  {0.0f, 0.2f},
                  false,
                  false,
                  true,
                  true,
                  false,
                  true,
                  -1},
        ProbeCase{"nothing_around", "", {0, 5}, false, false, false, false, false, false, 1},
        ProbeCase{"left_wall_only", kLeftWall, {0, 0}, false, false, true, false, true, false, 1},
        ProbeCase{
            "slippery_wall_is_no_wall", kIceWallLeft, {0, 0}, false, false, false, false, false, false, 1}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
