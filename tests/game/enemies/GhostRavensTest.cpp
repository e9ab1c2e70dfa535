// The ghost of the ruins and the ravens: where the ghost may go, its fades, and the flocks' take-off.
#include "EnemyFixture.h"

#include "engine/anim/Animator.h"
#include "engine/audio/SoundSource.h"
#include "engine/physics/CapsuleCollider.h"
#include "game/enemies/GhostMoving.h"
#include "game/enemies/RavensTrigger.h"

#include <set>

using enemies::Enemies;
using enemies::placed;

namespace {

constexpr const char* kSpirit = "/Ghost/Haunt/Spirit";

// The ghost with its speed and wait; the hero stands far off to the left.
std::string ghost(int speed, float wait)
{
    // The keys name a child path, a component and a field, so one prefab serves the fast, slow,
    // still and waiting ghosts of these tests.
    return placed("ruins_ghost", 0, 0,
                  R"({"Haunt/Spirit:GhostMoving.speed":)" + std::to_string(speed) +
                      R"(,"Haunt/Spirit:GhostMoving.starWaitTime":)" + std::to_string(wait) + "}");
}

// Seeds the generator before the ghost is made, so its first points follow the seed.
void loadSeeded(Enemies& e, uint64_t seed, int speed, float wait)
{
    e.scene().random().seed(seed);
    // The text from ghost() ends with a comma, so the plain "End" object is there to close the
    // array as valid JSON.
    e.w.load(R"({"version":1,"objects":[)" + ghost(speed, wait) + R"({"name":"End"}]})");
    e.w.step(1);
}

game::GhostMoving* spirit(Enemies& e)
{
    return e.find(kSpirit)->getComponent<game::GhostMoving>();
}

} // namespace

// At 1000 units a second the ghost covers 20 units a frame, more than the rectangle's diagonal of
// about 12, and it does not wait. It therefore arrives and draws new points frame after frame,
// which gives the 800 frames checked here many different points.
TEST(GhostMoving, PointsAreWholeNumbersInsideItsRectangle)
{
    std::set<int> xs, ys;
    for (uint64_t seed = 1; seed <= 20; ++seed) {
        Enemies e("", {-20, 0});
        loadSeeded(e, seed, 1000, 0);
        game::GhostMoving* g = spirit(e);
        for (int frame = 0; frame < 40; ++frame) {
            for (eng::Vec2 p : {g->SpawnPos, g->FlyPos}) {
                // The cast drops any fraction, so a point such as 2.5 would compare as 2 and fail.
                ASSERT_EQ(p.x, float(int(p.x)));
                ASSERT_EQ(p.y, float(int(p.y)));
                xs.insert(int(p.x));
                ys.insert(int(p.y));
            }
            EXPECT_EQ(g->x, int(g->SpawnPos.x));
            EXPECT_EQ(g->ye, int(g->FlyPos.y));
            e.w.step(1);
        }
    }
    // The sets are sorted, so their first and last elements are the extremes. Exact equality
    // checks two things: no point left the range, and both ends of it can be drawn.
    EXPECT_EQ(*xs.begin(), -3);
    EXPECT_EQ(*xs.rbegin(), 5);
    EXPECT_EQ(*ys.begin(), 42);
    EXPECT_EQ(*ys.rbegin(), 51);
}

// The rectangle holds 9 by 10 whole-number points, so a target equal to the spawn point is rare.
// The test searches the seeds for one instead of relying on a fixed seed.
TEST(GhostMoving, ATargetOnItsSpawnPointFadesAtOnceAndWaitsThere)
{
    // Find a seed whose first target falls on the spawn point.
    for (uint64_t seed = 1; seed <= 3000; ++seed) {
        Enemies e("", {-20, 0});
        loadSeeded(e, seed, 1, 1);
        game::GhostMoving* g = spirit(e);
        if (g->SpawnPos != g->FlyPos)
            continue;
        EXPECT_TRUE(g->fade) << "faded in its first frame";
        EXPECT_FALSE(e.find(kSpirit)->getComponent<eng::CapsuleCollider>()->enabled());
        const eng::Vec3 at = e.find(kSpirit)->localPosition();
        // Half of the 1 s wait, so the ghost must still be faded and in place.
        e.w.step(25);
        EXPECT_EQ(e.find(kSpirit)->localPosition(), at) << "waiting where it appeared";
        EXPECT_TRUE(g->fade);
        return;
    }
    // Reached only when the loop found no matching seed, since the first match returns. Without it
    // the test would pass having checked nothing.
    FAIL() << "no seed drew the spawn point twice";
}

TEST(GhostMoving, WithNoWaitItReappearsInTheFrameItArrives)
{
    Enemies e(ghost(1000, 0), {-20, 0});
    e.w.step(1); // started at its spawn point
    game::GhostMoving* g = spirit(e);
    // Copied before the step, because the arrival in the next frame overwrites FlyPos with a new
    // target.
    const eng::Vec2 target = g->FlyPos;
    e.w.step(1);
    EXPECT_FALSE(g->fade);
    EXPECT_TRUE(e.find(kSpirit)->getComponent<eng::CapsuleCollider>()->enabled());
    // The points are in the parent's space, hence the local position and not the world one.
    EXPECT_EQ(eng::Vec2(e.find(kSpirit)->localPosition()), g->SpawnPos) << "placed at a new spawn point";
    EXPECT_NE(g->FlyPos, target);
    EXPECT_TRUE(e.find(kSpirit)->getComponent<eng::Animator>()->isInState("Appear"))
        << "the frame ends with \"FadeIn\" set";
}

// The wait of 100 s far outlasts the few frames of the test, so the fast ghost cannot reappear
// while the hero is on it.
TEST(GhostMoving, HarmlessWhileFaded)
{
    struct Case {
        const char* name;
        int speed;
        bool hits;
    };
    // Fast: it reaches its target in the first frame and stays faded there; still: it stays visible.
    for (const Case& c : {Case{"faded at its target", 1000, false}, Case{"visible", 0, true}}) {
        SCOPED_TRACE(c.name);
        Enemies e(ghost(c.speed, 100), {-20, 0});
        e.w.step(2);
        const eng::Vec3 p = e.find(kSpirit)->position();
        // The hero's position is at its feet and its centre 0.6 higher, so this puts the centre on
        // the ghost. Gravity goes off next, or the hero would fall away from it, high above the
        // floor.
        e.putHero(p.x, p.y - 0.6f);
        e.body->setGravityScale(0);
        e.w.step(5);
        EXPECT_EQ(e.move->isHitted, c.hits);
    }
}

namespace {

// A flock at the origin flying toward (9, 14); the hero starts far to its left.
struct Flock {
    // The scene has to be declared before the reference that looks up the birds in it, as members
    // are initialised in that order. The reference turns empty when the flock is destroyed, which
    // the tests use as the sign of removal.
    Enemies e{placed("ravens", 0, 0), {-20, 0}};
    eng::Ref<eng::Object> birds{e.find("/Ravens/Flock")};
    game::RavensTrigger* ravens() { return birds->getComponent<game::RavensTrigger>(); }
};

} // namespace

TEST(RavensTrigger, TakesOffWithItsSoundAndIsGoneThreeSecondsLater)
{
    Flock f;
    f.e.w.step(5);
    EXPECT_FALSE(f.ravens()->fly);
    f.e.putHero(0, 0);
    ASSERT_TRUE(f.e.stepUntil([&] { return f.ravens()->fly; }, 5));
    const double at = f.e.clock();
    auto* audio = f.e.find("/AudioManager")->getComponent<game::AudioManager>();
    EXPECT_TRUE(game::SoundCatalogue::find(audio->sounds, "CrowFly")->source->isPlaying());
    // 25 frames are 0.5 s, so 5 units at 10 units a second. The tolerance of 0.25 allows for about
    // one frame of flight, 0.2 units.
    f.e.w.step(25);
    const eng::Vec3 half = f.birds->position();
    EXPECT_NEAR(std::hypot(half.x, half.y), 10 * 0.5, 0.25) << "10 units a second toward the spot";
    EXPECT_GT(half.x, 0);
    EXPECT_GT(half.y, 0);
    ASSERT_TRUE(f.e.stepUntil([&] { return !f.birds; }, 200));
    EXPECT_NEAR(f.e.clock() - at, 3, 0.03);
    EXPECT_TRUE(f.e.find("/Ravens/Perch")) << "the perch stays";
}

// The hero leaves after the take-off and enters again 0.4 s later. Had that restarted the
// countdown, the flock would go at about 3.4 s instead of 3 s.
TEST(RavensTrigger, ASecondEntryBeforeTheyAreGoneDoesNothing)
{
    Flock f;
    f.e.putHero(0, 0);
    ASSERT_TRUE(f.e.stepUntil([&] { return f.ravens()->fly; }, 5));
    const double at = f.e.clock();
    f.e.putHero(-20, 0);
    f.e.w.step(20);
    const eng::Vec3 p = f.birds->position();
    f.e.putHero(p.x, p.y); // into the moving zone again
    ASSERT_TRUE(f.e.stepUntil([&] { return !f.birds; }, 200));
    EXPECT_NEAR(f.e.clock() - at, 3, 0.03) << "removed on the first take-off's time";
}

// The room goes off 0.4 s into the flight and stays off for 5 s, past the time of removal. Two
// frames after its return the flock must be gone, so the remaining 2.6 s are not flown afterwards.
TEST(RavensTrigger, AFlockWhoseRoomWasOffDuringItsFlightIsGoneWhenItComesBack)
{
    Flock f;
    f.e.putHero(0, 0);
    ASSERT_TRUE(f.e.stepUntil([&] { return f.ravens()->fly; }, 5));
    f.e.w.step(20);
    f.e.find("/Ravens")->setActive(false);
    f.e.w.step(250);
    f.e.find("/Ravens")->setActive(true);
    f.e.w.step(2);
    EXPECT_FALSE(f.birds);
}
