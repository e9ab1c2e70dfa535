// Putting the hero somewhere new (the save point's SpawnPlayer, a teleport by a script) runs the
// room check: the rooms there come on and the hero stands on their floor instead of falling.
#include "engine/assets/SceneManager.h"
#include "game/world/CheckPlayerPos.h"
#include "game/world/ProgressKeys.h"
#include "game/world/SavePoint.h"
#include "support/TestWorld.h"

#include <functional>
#include <gtest/gtest.h>
#include <string>

namespace {

// A ledge of the test world's room 4 (rooms are 15 units tall), far above the start in room 0.
constexpr float kLedgeX = 8.45f, kLedgeY = 67.0f;

struct Case {
    const char* name;
    std::function<void(test::TestWorld&)> place;
};

class Placement : public ::testing::TestWithParam<Case> {};

TEST_P(Placement, SwitchesTheRoomOnAndTheHeroStands)
{
    test::TestWorld w;
    game::set(w.prefs(), game::keys::posX, -5.0f);
    game::set(w.prefs(), game::keys::posY, 1.0f);
    std::string error;
    ASSERT_TRUE(w.engine().scenes().loadNow("testworld", error)) << error;
    w.step(10);
    // Walked up to room 1, where a check trigger switched the rooms above room 2 off.
    w.find("/Player")->setPosition({-1.05f, 22.2f, 0});
    game::CheckPlayerPos::CheckPos = true;
    w.step(10);
    eng::Object* room4 = w.find("/World/Room4/Platforms");
    ASSERT_FALSE(room4->activeSelf());

    GetParam().place(w);
    w.step(100);
    EXPECT_TRUE(room4->activeSelf());
    EXPECT_TRUE(w.find("/World/Room3/Platforms")->activeSelf());
    EXPECT_TRUE(w.find("/World/Room5/Platforms")->activeSelf());
    EXPECT_FALSE(w.find("/World/Room1/Platforms")->activeSelf());
    EXPECT_NEAR(w.find("/Player")->position().y, kLedgeY, 0.1f) << "stands on the ledge";
}

INSTANTIATE_TEST_SUITE_P(
    Ways, Placement,
    ::testing::Values(Case{"SpawnPlayer",
                           [](test::TestWorld& w) {
                               game::set(w.prefs(), game::keys::posX, kLedgeX);
                               game::set(w.prefs(), game::keys::posY, kLedgeY + 0.2f);
                               w.find("/LevelManager")->getComponent<game::SavePoint>()->SpawnPlayer();
                           }},
                      // What a script's "set /Player.position X Y" does.
                      Case{"Teleport",
                           [](test::TestWorld& w) {
                               w.find("/Player")->setPosition({kLedgeX, kLedgeY + 0.2f, 0});
                           }}),
    [](const auto& info) { return std::string(info.param.name); });

} // namespace
