// An enemy whose room is switched off in the middle of a timed step and on again goes on with
// what it was doing.
#include "EnemyFixture.h"

#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/enemies/OrCat.h"
#include "game/enemies/Slime.h"

#include <functional>

using enemies::Enemies;
using enemies::placed;

namespace {

// The enemies sit in a room object, as the world's rooms hold their contents.
std::string inRoom(const std::string& prefab)
{
    return R"({"name":"Room","children":[)" + prefab.substr(0, prefab.size() - 1) + "]},";
}

} // namespace

TEST(Streaming, AnEnemyInARoomSwitchedOffAndOnGoesOn)
{
    struct Case {
        const char* name;
        std::string room;
        std::function<bool(Enemies&)> midStep; // the timed step is running
        std::function<bool(Enemies&)> goesOn;  // it carries on after the room is back
    };
    auto ogre = [](Enemies& e) { return e.find("/Room/OrCat/Ogre")->getComponent<game::OrCat>(); };
    auto slime = [](Enemies& e) { return e.find("/Room/Slime/Body")->getComponent<game::SlimeAttack>(); };
    const Case cases[] = {
        {"the ogre pausing at a patrol end", inRoom(placed("ogre", 3, 0)),
         [&](Enemies& e) { return ogre(e)->side == -1 && ogre(e)->isStaying(); },
         [&](Enemies& e) {
             const float x = e.find("/Room/OrCat/Ogre")->position().x;
             return e.stepUntil([&] { return e.find("/Room/OrCat/Ogre")->position().x < x - 1; }, 400);
         }},
        {"the ogre recovering from a strike", inRoom(placed("ogre", 3, 0)),
         [&](Enemies& e) {
             return !e.find("/Room/OrCat/Ogre")->getComponent<eng::CapsuleCollider>()->enabled();
         },
         [&](Enemies& e) {
             return e.stepUntil(
                 [&] { return e.find("/Room/OrCat/Ogre")->getComponent<eng::CapsuleCollider>()->enabled(); },
                 60);
         }},
        {"the slime sucking", inRoom(placed("slime", 3, 0)),
         [&](Enemies& e) { return slime(e)->isAttacking(); },
         [&](Enemies& e) {
             auto* zone = e.find("/Room/Slime/Body")->getComponent<eng::BoxCollider>();
             return e.stepUntil([&] { return !zone->enabled(); }, 220) &&
                    e.stepUntil([&] { return zone->enabled(); }, 400);
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // The hero stands in the ogre's way only for the strike case.
        const bool strike = std::string(c.name).find("strike") != std::string::npos;
        Enemies e(c.room, strike ? eng::Vec2{-0.7f, 0} : eng::Vec2{-20, 0});
        ASSERT_TRUE(e.stepUntil([&] { return c.midStep(e); }, 600));
        eng::Object* room = e.find("/Room");
        room->setActive(false);
        e.putHero(-20, 0);
        e.w.step(300);
        room->setActive(true);
        EXPECT_TRUE(c.goesOn(e));
    }
}
