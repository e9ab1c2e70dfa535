// Every enemy with a stomp is beaten only by a hero coming down onto it: a hero on the ground,
// wherever it stands against the enemy (a slime's suction drags it into the slime), leaves it alive.
#include "EnemyFixture.h"

#include "engine/physics/CircleCollider.h"
#include "game/enemies/OrCat.h"
#include "game/enemies/Slime.h"

#include <functional>
#include <vector>

using enemies::Enemies;
using enemies::placed;

TEST(StompZones, OnlyAHeroComingDownOntoAnEnemyBeatsIt)
{
    struct Case {
        const char* name;
        std::string scene;              // the enemy at x = 10 on the floor
        std::vector<float> groundSpots; // where the hero stands on the floor
        std::function<bool(Enemies&)> beaten;
    };
    const auto slimeDead = [](Enemies& e) {
        eng::Object* s = e.find("/Slime");
        return !s || s->getComponent<game::DeadCollider>()->Dead;
    };
    const auto batDead = [](const char* path) {
        return [path](Enemies& e) {
            eng::Object* b = e.find(path);
            return !b || !b->getComponent<eng::CircleCollider>()->enabled();
        };
    };
    const std::vector<Case> cases = {
        // Inside the slime's body and in its suction zone, where its pull drags a standing hero.
        {"slime", placed("slime", 10, 0), {10, 10.5f, 11.5f, 12.5f}, slimeDead},
        {"ogre",
         placed("ogre", 10, 0),
         {6.8f, 13.2f},
         [](Enemies& e) {
             eng::Object* o = e.find("/OrCat/Ogre");
             return !o || o->getComponent<game::OrCat>()->Dead;
         }},
        {"simple bat", placed("bat", 10, 0), {10, 12.2f, 7.8f, 11.1f}, batDead("/Bat/Bat")},
        {"shooting bat", placed("bat_side", 10, 0), {8.9f, 10, 11.1f}, batDead("/BatSide/Bat")},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        {
            Enemies e(c.scene, {-20, 0});
            for (float x : c.groundSpots) {
                e.putHero(x, 0);
                for (int i = 0; i < 150 && !c.beaten(e); ++i) // 3 s, through a slime's suction
                    e.w.step(1);
                EXPECT_FALSE(c.beaten(e)) << "beaten by a hero standing at x " << x;
            }
        }
        {
            // The same enemy, the hero dropped onto it from above.
            Enemies e(c.scene, {-20, 0});
            eng::Object* target = e.find(c.scene.find("ogre") != std::string::npos       ? "/OrCat/Ogre"
                                         : c.scene.find("slime") != std::string::npos    ? "/Slime"
                                         : c.scene.find("bat_side") != std::string::npos ? "/BatSide/Bat"
                                                                                         : "/Bat/Bat");
            ASSERT_TRUE(target);
            e.putHero(target->position().x, 4);
            EXPECT_TRUE(e.stepUntil([&] { return c.beaten(e); }, 60)) << "a stomp from above";
        }
    }
}
