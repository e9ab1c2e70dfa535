// The ogre, the slimes and the spiked hazard: stomp or strike, the kept deaths and achievements,
// the suction cycle, and the spike's route.
#include "EnemyFixture.h"

#include "engine/audio/SoundSource.h"
#include "engine/physics/Body2D.h"
#include "engine/physics/BoxCollider.h"
#include "engine/physics/CapsuleCollider.h"
#include "engine/physics/Collider.h"
#include "game/enemies/OrCat.h"
#include "game/enemies/Slime.h"
#include "game/enemies/SpikePatrol.h"
#include "game/world/ProgressKeys.h"

#include <vector>

using enemies::Enemies;
using enemies::placed;

namespace {

// The ogre's group at x = 3: it walks to Spot1 (x = 0) first, then to Spot2 (x = 6).
const std::string kOgre = placed("ogre", 3, 0);

game::OrCat* ogre(Enemies& e)
{
    return e.find("/OrCat/Ogre")->getComponent<game::OrCat>();
}

} // namespace

// Both heroes wait in the path of the ogre, which walks from x = 3 toward x = 0. One stands on the
// ground and is met from the side, the other drops from y = 3.5 onto it.
TEST(OrCat, StompedFromAboveDiesTouchedFromTheSideStrikes)
{
    struct Case {
        const char* name;
        eng::Vec2 hero;
        bool dies;
    };
    for (const Case& c : {Case{"from the side, on the ground", {-0.7f, 0}, false},
                          Case{"from above, in the air", {1.2f, 3.5f}, true}}) {
        SCOPED_TRACE(c.name);
        Enemies e(kOgre, c.hero);
        game::OrCat* o = ogre(e);
        // The death destroys the whole group, so it is held by a reference that can be asked
        // whether it still exists; the plain pointers are read only while the ogre lives.
        eng::Ref<eng::Object> group(e.find("/OrCat"));
        auto* solid = e.find("/OrCat/Ogre")->getComponent<eng::CapsuleCollider>();
        // The solid collider goes off on a stomp and on a strike alike, which makes it the signal
        // of the meeting for both cases.
        ASSERT_TRUE(e.stepUntil([&] { return !solid->enabled(); }, 200)) << "the ogre met the hero";
        EXPECT_EQ(o->Dead, c.dies);
        EXPECT_EQ(e.w.prefs().getInt("OgrDead"), c.dies ? 1 : 0);
        EXPECT_EQ(e.w.prefs().getInt("Achievement7"), c.dies ? 1 : 0);
        EXPECT_EQ(e.hero()->childCount() > 0 && e.hero()->find("OgreStrike") != nullptr, true)
            << "every contact plays the strike on the hero";
        if (c.dies) {
            const double at = e.clock();
            EXPECT_TRUE(e.stepUntil([&] { return !group.get(); }, 120));
            EXPECT_NEAR(e.clock() - at, 2.0, 0.05) << "the group goes 2 s after the death";
        } else {
            // 40 frames are 0.8 s, just past the 0.7 s for which the collider stays off after a
            // strike.
            e.w.step(40);
            EXPECT_TRUE(solid->enabled()) << "the solid collider is back after 0.7 s";
            EXPECT_FALSE(o->Dead);
        }
    }
}

// The scene starts without an ogre because the saved death must be set before the ogre is created.
// An ogre placed by the fixture would already have read the old value.
TEST(OrCat, AnOgreKilledInAnEarlierRunIsHiddenAtCreation)
{
    Enemies e("");
    e.w.prefs().setInt("OgrDead", 1);
    eng::Object* group = e.spawn("ogre", {3, 0, 0});
    e.w.step(100);
    EXPECT_FALSE(group->activeSelf());
    EXPECT_NEAR(group->find("Ogre")->position().x, 3, 1e-4) << "it never patrols";
}

// The dummy hangs at (12, 5), away from the patrol, so physics gives it no contact of its own and
// the test delivers the trigger calls by hand.
TEST(OrCat, TheShoveFollowsTheCurrentWalkingSide)
{
    // During the pause at the far end the shove already points along the next leg (-x).
    Enemies e(kOgre + R"({"name":"Dummy","tag":"Player","layer":"Player","position":[12,5],
                  "components":[{"type":"Body2D","bodyType":"dynamic","mass":1,"gravityScale":0,"freezeRotation":true},
                                {"type":"BoxCollider","size":[0.6,0.6]}]},)",
              {-20, 0});
    game::OrCat* o = ogre(e);
    auto* dummy = e.find("/Dummy")->getComponent<eng::Body2D>();
    // Waits for the moment when the ogre still stands at x = 6 but its side has already turned to
    // -1, since only then do the last leg and the next one differ.
    ASSERT_TRUE(e.stepUntil([&] { return o->side == -1 && o->isStaying(); }, 600));
    // The shove acts on the body held in this field, so the dummy takes the hero's place there.
    o->Player = dummy;
    eng::Contact stay;
    stay.other = e.find("/Dummy")->getComponent<eng::Collider>();
    stay.otherObject = e.find("/Dummy");
    for (int step = 0; step < 3; ++step) {
        o->onTriggerStay(stay);
        e.w.step(1);
    }
    // Three pushes of 100 for 0.02 s on a mass of 1 add 2 each, so -6 along x and 6 along y. The
    // dummy has no gravity, so nothing else changes its speed.
    EXPECT_NEAR(dummy->velocity().x, -3 * 100 * 0.02f, 0.05f);
    EXPECT_NEAR(dummy->velocity().y, 3 * 100 * 0.02f, 0.05f);
}

namespace {

// The slime at x = 10 keeps the prefab's number 1 and the one at x = 20 gets number 2. The numbers
// must differ, as each kill is saved under its own "SlimeDead" key.
const std::string kSlimes = placed("slime", 10, 0) + placed("slime", 20, 0, R"({":DeadCollider.num":2})");

// Two frames on the slime let the contact happen. The hero is then taken far away, so that one
// call makes one kill and the hero cannot touch the slime again.
void stomp(Enemies& e, float x)
{
    e.putHero(x, 0.6f);
    e.w.step(2);
    e.putHero(-20, 0);
    e.w.step(1);
}

} // namespace

TEST(DeadCollider, BothSlimesInAnyOrderAndAnyRunsEarnTheAchievementOnce)
{
    struct Case {
        const char* name;
        int earlier;              // the slime killed in an earlier run, 0 for none
        std::vector<float> kills; // x of the slimes stomped now, in order
        bool earned;
    };
    // An earlier kill is played by setting its saved key. With number 2 saved, stomping number 1
    // completes the pair; with number 1 saved, stomping it again leaves number 2 missing.
    for (const Case& c : {Case{"one slime", 0, {10}, false}, Case{"second then first", 0, {20, 10}, true},
                          Case{"the other one in an earlier run", 2, {10}, true},
                          Case{"the same one twice over runs", 1, {10}, false}}) {
        SCOPED_TRACE(c.name);
        Enemies e(kSlimes, {-20, 0});
        if (c.earlier)
            e.w.prefs().setInt("SlimeDead" + std::to_string(c.earlier), 1);
        for (size_t i = 0; i < c.kills.size(); ++i) {
            stomp(e, c.kills[i]);
            // For the order 20, 10 the first pass compares 1 with 2 and expects 0, the second
            // compares 2 with 2 and expects 1. An achievement given too early would fail here,
            // though the check after the loop would miss it.
            EXPECT_EQ(e.w.prefs().getInt("Achievement4"), c.earned && i + 1 == c.kills.size() ? 1 : 0)
                << "earned at the second kill only";
        }
        EXPECT_EQ(e.w.prefs().getInt("Achievement4"), c.earned ? 1 : 0);
    }
}

// One cycle is 4 s of suction and 6 s of rest. The test freezes time during the first attack, lets
// that attack finish, and waits for the next one.
TEST(SlimeAttack, SucksForFourSecondsEveryTenAndAPauseOnlySilencesIt)
{
    Enemies e(placed("slime", 10, 0), {-20, 0});
    auto* slime = e.find("/Slime/Body")->getComponent<game::SlimeAttack>();
    auto* zone = e.find("/Slime/Body")->getComponent<eng::BoxCollider>();
    auto* sound = e.find("/Slime/Body")->getComponent<eng::SoundSource>();
    EXPECT_TRUE(zone->enabled()) << "the first attack began on the slime's second frame";
    EXPECT_TRUE(sound->isPlaying());
    e.scene().time().setTimeScale(0);
    // 300 frames would be 6 s of game time, longer than the attack, but at time scale 0 the clock
    // stands still and the zone has to stay on.
    e.w.step(300);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_TRUE(zone->enabled()) << "a pause does not end the attack";
    e.scene().time().setTimeScale(1);
    // Taken after the pause. The rest of the attack must fit in 4 s, which shows that the pause
    // did not start it over.
    const double start = e.clock();
    ASSERT_TRUE(e.stepUntil([&] { return !zone->enabled(); }, 300));
    EXPECT_LT(e.clock() - start, 4.05);
    // 400 frames are 8 s, enough for the 6 s of rest.
    ASSERT_TRUE(e.stepUntil([&] { return zone->enabled(); }, 400));
    EXPECT_TRUE(slime->isAttacking());

    // Caught in the zone, the hero is dragged toward the slime.
    e.putHero(12.5f, 0);
    e.w.step(2);
    // Read after two frames in the zone, so the comparison measures the drag over the next 15
    // frames and not the placing of the hero.
    const float x = e.position().x;
    e.w.step(15);
    EXPECT_LT(e.position().x, x - 0.05f);
}

// The sound must stop with the stomp itself, while the slime stays in the scene for another 0.8 s.
// The limit of 45 frames, 0.9 s, leaves a small margin.
TEST(SlimeAttack, AStompDuringAnAttackSilencesItButTheZoneEndsWithItsRoutine)
{
    Enemies e(placed("slime", 10, 0), {-20, 0});
    eng::Ref<eng::Object> slime(e.find("/Slime"));
    auto* sound = e.find("/Slime/Body")->getComponent<eng::SoundSource>();
    ASSERT_TRUE(sound->isPlaying());
    stomp(e, 10);
    EXPECT_FALSE(sound->isPlaying());
    EXPECT_TRUE(e.stepUntil([&] { return !slime.get(); }, 45)) << "the slime goes 0.8 s after the stomp";
}

// The route is recorded by watching SpotNum, the point the spikes are heading for, and noting the
// clock whenever it changes.
TEST(SpikePatrol, AThreePointRouteVisitsOneTwoZeroInTurnWaitingAtEach)
{
    Enemies e(placed("spike_patrol", 10, 0), {-20, 0});
    auto* spikes = e.find("/SpikePatrol/Spikes")->getComponent<game::SpikePatrol>();
    std::vector<int> visits{spikes->SpotNum};
    double lastSwitch = e.clock();
    std::vector<double> legs;
    // Stops after six switches. The limit of 2000 frames, 40 s, keeps a stuck patrol from looping
    // for good, and the list of visits is then too short to match.
    for (int i = 0; i < 2000 && visits.size() < 7; ++i) {
        e.w.step(1);
        if (spikes->SpotNum != visits.back()) {
            visits.push_back(spikes->SpotNum);
            legs.push_back(e.clock() - lastSwitch);
            lastSwitch = e.clock();
        }
    }
    EXPECT_EQ(visits, (std::vector<int>{1, 2, 0, 1, 2, 0, 1}));
    // A leg runs from one switch to the next, so it holds the travel as well as the wait and must
    // be longer than the wait alone.
    for (double leg : legs)
        EXPECT_GT(leg, spikes->starWaitTime) << "each switch comes after the wait at a point";
}
