// The sheep sniper: the engagement zones, the shot cycle and its crosshair, the panic.
#include "EnemyFixture.h"

#include "engine/anim/Animator.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "engine/physics/Collider.h"
#include "game/enemies/SniperZones.h"
#include "game/enemies/WSShooting.h"
#include "game/world/ProgressKeys.h"

#include <cmath>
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

namespace {

// The sheep far up and to the right of the hero, as in the towers; its camera is a bare animator.
std::string sheepScene(const std::string& more = "")
{
    return R"({"name":"Main Camera","components":[{"type":"Animator","controller":"anims/camera_shake.json"}]},)" +
           placed("water_sheep", 12, 8) + more;
}

bool playing(Enemies& e, const char* sound)
{
    auto* audio = e.find("/AudioManager")->getComponent<game::AudioManager>();
    game::Sound* s = game::SoundCatalogue::find(audio->sounds, sound);
    return s && s->source && s->source->isPlaying();
}

// Steps until the sheep fires (its due time moves on); the clock of that frame, or -1.
double nextShot(Enemies& e, game::WSShooting* ws, int limit = 1000)
{
    const double due = ws->dueTime();
    return e.stepUntil([&] { return ws->dueTime() != due; }, limit) ? e.clock() : -1;
}

} // namespace

TEST(WSShooting, EngagedLateFiresAtOnceThenEverySevenToElevenSecondsWithFourOfAiming)
{
    std::set<int> intervals;
    for (uint64_t seed = 1; seed <= 40; ++seed) {
        SCOPED_TRACE(seed);
        Enemies e(sheepScene());
        e.scene().random().seed(seed);
        Sheep s{e};
        game::WSShooting* ws = s.ws();
        e.w.step(250); // 5 s unengaged: no crosshair, no shot
        EXPECT_FALSE(s.sight()->activeSelf());
        game::AttackCollider::Attack = true;
        const double engagedAt = e.clock() + 0.02;
        double last = nextShot(e, ws, 2);
        ASSERT_NEAR(last, engagedAt, 1e-6) << "the first engaged frame fires";
        EXPECT_FALSE(s.sight()->activeSelf()) << "the first shot has no aiming phase";
        for (int shot = 0; shot < 3; ++shot) {
            const float rate = ws->interval();
            ASSERT_EQ(rate, float(int(rate))) << "a whole number of seconds";
            ASSERT_GE(rate, 7);
            ASSERT_LE(rate, 11);
            intervals.insert(int(rate));
            // Hidden until 4 s before the shot, then shown and following.
            ASSERT_TRUE(e.stepUntil([&] { return s.sight()->activeSelf(); }, 600));
            EXPECT_NEAR(e.clock(), last + rate - 4, 0.021);
            EXPECT_TRUE(ws->FollowPlayer);
            const double at = nextShot(e, ws, 300);
            EXPECT_NEAR(at, last + rate, 0.021);
            EXPECT_FALSE(ws->FollowPlayer) << "frozen at the shot";
            const eng::Vec3 frozen = s.sight()->position();
            // Shown and still for 2 s after the shot, then hidden and moved off to a whole-unit offset
            // of up to 10 from the hero.
            e.w.step(50);
            EXPECT_EQ(s.sight()->position(), frozen);
            ASSERT_TRUE(e.stepUntil([&] { return !s.sight()->activeSelf(); }, 200));
            EXPECT_NEAR(e.clock(), at + 2, 0.021);
            const eng::Vec3 off = s.sight()->position() - e.hero()->position();
            for (float d : {off.x, off.y}) {
                EXPECT_NEAR(d, std::round(d), 1e-3);
                EXPECT_GE(d, -10);
                EXPECT_LE(d, 9);
            }
            last = at;
        }
    }
    EXPECT_EQ(intervals, (std::set<int>{7, 8, 9, 10, 11}));
}
