// The sheep sniper: the engagement zones, the shot cycle and its crosshair, the panic.
#include "EnemyFixture.h"

#include "engine/anim/Animator.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/enemies/SniperZones.h"
#include "game/enemies/WSShooting.h"
#include "game/world/ProgressKeys.h"

#include <set>

using enemies::Enemies;
using enemies::placed;

namespace {

// The start zone at x = -10, the stop zone at x = 10 linked to it, the sheep far above.
std::string zones()
{
    return placed("sniper_attack_zone", -10, 0) +
           placed("sniper_stop_zone", 10, 0, R"({":StopAttackCollider.AttackTrigger":"/SniperAttackZone"})");
}

eng::Collider* zoneCollider(Enemies& e, const char* path)
{
    return e.find(path)->getComponent<eng::Collider>();
}

struct Sheep {
    Enemies& e;
    game::WSShooting* ws() { return e.find("/WaterSheep")->getComponent<game::WSShooting>(); }
    eng::Object* sight() { return e.find("/WaterSheep/CrossHair"); }
    eng::Collider* shot() { return e.find("/WaterSheep/CrossHair/Bullet")->getComponent<eng::Collider>(); }
};

} // namespace

TEST(SniperZones, TheAttackFlagThroughStartStopAndReArm)
{
    Enemies e(zones(), {0, 0});
    eng::Collider* start = zoneCollider(e, "/SniperAttackZone");
    EXPECT_FALSE(game::AttackCollider::Attack);

    // A stop zone while no attack is on changes nothing.
    e.putHero(10, 0);
    e.w.step(5);
    EXPECT_FALSE(game::AttackCollider::Attack);
    EXPECT_TRUE(start->enabled());

    // The start zone raises the flag once and switches itself off.
    e.putHero(-10, 0);
    e.w.step(5);
    EXPECT_TRUE(game::AttackCollider::Attack);
    EXPECT_FALSE(start->enabled());
    e.putHero(0, 0);
    e.w.step(5);
    EXPECT_TRUE(game::AttackCollider::Attack) << "leaving the start zone keeps the attack on";

    // The stop zone lowers it and re-arms the start zone, which starts it again.
    e.putHero(10, 0);
    e.w.step(5);
    EXPECT_FALSE(game::AttackCollider::Attack);
    EXPECT_TRUE(start->enabled());
    e.putHero(-10, 0);
    e.w.step(5);
    EXPECT_TRUE(game::AttackCollider::Attack);
}

TEST(SniperZones, AReloadBetweenTheZonesKeepsTheAttackAndReArmsTheStartZone)
{
    // A bare body tagged "Player" stands in the start zone; the world is then loaded again over it.
    const std::string scene = R"({"version":1,"objects":[)" + zones() +
                              R"({"name":"Player","tag":"Player","layer":"Player","position":[-10,0],
          "components":[{"type":"Body2D","bodyType":"dynamic","gravityScale":0},{"type":"BoxCollider","size":[0.8,1.2]}]}]})";
    test::TestWorld w;
    w.load(scene);
    w.step(5);
    ASSERT_TRUE(game::AttackCollider::Attack);
    w.scene().clear();
    w.load(R"({"version":1,"objects":[)" + zones() + R"({"name":"Elsewhere"}]})");
    w.step(5);
    EXPECT_TRUE(game::AttackCollider::Attack);
    EXPECT_TRUE(w.find("/SniperAttackZone")->getComponent<eng::Collider>()->enabled());
}
