// The developers' panel: fixed steps that teleport the hero (through ceilings, keeping its speed),
// a hero found again whenever it is missing, and a panel a player never sees by default.
#include "engine/physics/Body2D.h"
#include "engine/platform/Platform.h"
#include "game/player/DebugPlayer.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// The ceiling box is 1 high around y 4, so it fills 3.5 to 4.5, right across the hero's way up.
// Gravity is 0 for the hero, which lets the tests compare whole positions exactly.
const char* kScene = R"({"version":1,"objects":[
  {"name":"Ceiling","layer":"Ground","position":[0,4],"components":[{"type":"BoxCollider","size":[20,1]}]},
  {"name":"Player","tag":"Player","layer":"Player","position":[0,0],
   "components":[{"type":"Body2D","bodyType":"dynamic","gravityScale":0,"freezeRotation":true},
                 {"type":"BoxCollider","size":[0.8,1.2]}]},
  {"prefab":"prefabs/debug_panel.json"}]})";

// Five steps up from y 0 end at 10, so a vertical step is 2 units and passes the ceiling instead
// of stopping under it. Two steps left and one right then leave x at -1, and one step down leaves
// y at 8. No frame runs after the speed is set, so its 0.5 cannot shift the compared positions.
TEST(DebugPlayer, StepsTeleportTheHeroThroughCeilingsAndKeepItsSpeed)
{
    test::TestWorld w;
    w.engine().platform().setDeveloperTools(true);
    w.load(kScene);
    w.step();
    auto* debug = w.find("/DebugPanel")->getComponent<game::DebugPlayer>();
    eng::Object* hero = w.find("/Player");
    hero->getComponent<eng::Body2D>()->setVelocity(eng::Vec2(0.5f, 0));
    for (int i = 0; i < 5; ++i)
        debug->PlayerUp();
    EXPECT_EQ(hero->position(), eng::Vec3(0, 10, 0)) << "above the ceiling at y 4";
    debug->PlayerLeft();
    debug->PlayerLeft();
    debug->PlayerRight();
    debug->PlayerDown();
    EXPECT_EQ(hero->position(), eng::Vec3(-1, 8, 0));
    EXPECT_EQ(hero->getComponent<eng::Body2D>()->velocity(), eng::Vec2(0.5f, 0));
    debug->ExitPanel();
    EXPECT_EQ(hero->position(), eng::Vec3(-1, 8, 0));
}

// The hero starts inactive and untagged, so three frames of searching find nothing and a step must
// cope with an empty Player. Tag and activation come before the single frame that lets the panel
// find it; the next step then lifts it from y 3 to 5.
TEST(DebugPlayer, WithoutAHeroTheStepsDoNothingUntilOneAppears)
{
    test::TestWorld w;
    w.engine().platform().setDeveloperTools(true);
    w.load(R"({"version":1,"objects":[{"prefab":"prefabs/debug_panel.json"},
                                      {"name":"Hero","position":[3,3],"active":false}]})");
    w.step(3);
    auto* debug = w.find("/DebugPanel")->getComponent<game::DebugPlayer>();
    debug->PlayerUp();
    EXPECT_FALSE(debug->Player);
    eng::Object* hero = w.find("/Hero");
    hero->setTag("Player");
    hero->setActive(true);
    w.step();
    debug->PlayerUp();
    EXPECT_EQ(hero->position(), eng::Vec3(3, 5, 0)) << "found on the next frame";
}

TEST(DeveloperOnly, ThePanelShowsOnlyWithTheDevelopersTools)
{
    for (bool tools : {false, true}) {
        test::TestWorld w;
        // The setting has to be in place before the scene loads and runs its first frame, hence a
        // new world for each value.
        w.engine().platform().setDeveloperTools(tools);
        w.load(kScene);
        w.step();
        EXPECT_EQ(w.find("/DebugPanel")->activeSelf(), tools);
    }
}

} // namespace
