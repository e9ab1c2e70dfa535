// The bats and the eyes: the head's shots while the hero is in its zone, the shooting bat's death
// that silences every head, the simple bat, the bat's facing and the eye that follows the hero.
#include "EnemyFixture.h"

#include "engine/physics/CircleCollider.h"
#include "game/enemies/Bats.h"
#include "game/enemies/EyeRotate.h"

#include <cmath>

using enemies::Enemies;
using enemies::placed;

namespace {

// The head hangs at (0, 6) and looks down over x from -3 to 9; the hero stands below it.
const std::string kCave = placed("bat_head", 0, 5.2f) + placed("bat_side", 20, 3) + placed("bat", 30, 3);

int shotsIn(Enemies& e, int frames)
{
    int shots = 0;
    for (int i = 0; i < frames; ++i) {
        const int before = e.countNamed("BatBullet");
        e.w.step(1);
        if (e.countNamed("BatBullet") > before)
            ++shots;
    }
    return shots;
}

void touch(Enemies& e, const char* path)
{
    const eng::Vec3 at = e.find(path)->position();
    e.putHero(at.x, at.y - 0.6f);
    e.w.step(2);
    e.putHero(3, 0);
}

} // namespace

TEST(BatHeadRotate, ShootsAtOnceThenEverySevenSecondsWhileTheHeroIsInItsZone)
{
    Enemies e(kCave, {-20, 0});
    e.w.step(500); // 10 s with the hero away: nothing
    EXPECT_EQ(e.countNamed("BatBullet"), 0);
    e.putHero(3, 0);
    EXPECT_EQ(shotsIn(e, 5), 1) << "shot at once on entering";
    EXPECT_EQ(shotsIn(e, 340), 0);
    EXPECT_EQ(shotsIn(e, 15), 1) << "the next one 7 s later";

    // Out of the zone: no shots; back 3 s after the last one, it waits for the 7 s.
    e.putHero(-20, 0);
    EXPECT_EQ(shotsIn(e, 150), 0);
    e.putHero(3, 0);
    EXPECT_EQ(shotsIn(e, 180), 0);
    EXPECT_EQ(shotsIn(e, 30), 1);
}

TEST(BatSide, KillingTheShootingBatMidShotSilencesTheHeads)
{
    Enemies e(kCave, {3, 0});
    ASSERT_TRUE(e.stepUntil([&] { return e.countNamed("BatBullet") == 1; }, 5));
    eng::Ref<eng::Object> bat(e.find("/BatSide/Bat"));
    touch(e, "/BatSide/Bat");
    EXPECT_TRUE(game::BatSide::Dead);
    EXPECT_EQ(e.w.prefs().getInt("Achievement1"), 1);
    EXPECT_FALSE(bat->getComponent<eng::CircleCollider>()->enabled());
    EXPECT_TRUE(e.stepUntil([&] { return !bat.get(); }, 45)) << "gone 0.8 s after its death";
    EXPECT_TRUE(e.stepUntil([&] { return e.countNamed("BatBullet") == 0; }, 120))
        << "the bullet in flight still ends its life";
    EXPECT_EQ(shotsIn(e, 800), 0) << "no head shoots once a shooting bat is dead";
}

TEST(BatSide, AShootingBatKillNeverKeepsAnotherBatAliveNorWithholdsTheAchievement)
{
    struct Case {
        const char* name;
        const char* bat;    // the bat touched after the kill
        bool reloaded;      // the kill was made before the scene was loaded again
        int achievementWas; // "Achievement1" before the touch
    };
    const std::string cave = placed("bat_side", 0, 3) +
                             R"({"prefab":"prefabs/bat_side.json","name":"OtherBat",)" +
                             R"("position":[20,3]},)" + placed("bat", 30, 3);
    for (const Case& c : {Case{"simple bat, achievement still to earn", "/Bat/Bat", false, 0},
                          Case{"simple bat after a reload", "/Bat/Bat", true, 0},
                          Case{"second shooting bat", "/OtherBat/Bat", false, 1},
                          Case{"shooting bat after a reload", "/OtherBat/Bat", true, 0}}) {
        SCOPED_TRACE(c.name);
        Enemies e(cave, {-20, 0});
        if (c.reloaded) {
            game::BatSide::Dead = true; // a kill earlier in this program run, before this scene loaded
        } else {
            touch(e, "/BatSide/Bat");
            ASSERT_TRUE(game::BatSide::Dead);
        }
        e.w.prefs().setInt("Achievement1", c.achievementWas);
        eng::Object* bat = e.find(c.bat);
        ASSERT_TRUE(bat);
        touch(e, c.bat);
        EXPECT_FALSE(bat->getComponent<eng::CircleCollider>()->enabled()) << "the bat died";
        EXPECT_EQ(e.w.prefs().getInt("Achievement1"), 1);
        EXPECT_TRUE(game::BatSide::Dead) << "the heads stay silent";
    }
}

TEST(BatTrigger, DiesOnATouchAndStaysWithItsDeathAnimation)
{
    Enemies e(placed("bat", 10, 3), {-20, 0});
    touch(e, "/Bat/Bat");
    eng::Object* bat = e.find("/Bat/Bat");
    ASSERT_TRUE(bat);
    EXPECT_FALSE(bat->getComponent<eng::CircleCollider>()->enabled());
    EXPECT_EQ(e.w.prefs().getInt("Achievement1"), 1);
    EXPECT_FALSE(game::BatSide::Dead) << "only a shooting bat's death silences the heads";
    e.w.step(100);
    EXPECT_TRUE(e.find("/Bat/Bat")) << "it stays in the scene";
}

TEST(BatSide, FacesTheHeroAndKeepsItsFacingWithTheHeroStraightAbove)
{
    struct Case {
        const char* name;
        float heroDx; // from the bat
        float scaleX;
    };
    Enemies e(placed("bat_side", 10, 0), {-20, 0});
    eng::Object* bat = e.find("/BatSide/Bat");
    bat->getComponent<game::BatMoving>()->setEnabled(false); // hold it still
    for (const Case& c : {Case{"left", -3, -1}, Case{"straight below", 0, -1}, Case{"right", 4, 1},
                          Case{"straight below again", 0, 1}}) {
        SCOPED_TRACE(c.name);
        e.hero()->setPosition({bat->position().x + c.heroDx, -10, 0});
        e.w.step(1);
        EXPECT_EQ(bat->localScale().x, c.scaleX);
    }
}

TEST(EyeRotate, TurnsSmoothlyTowardTheHeroOnEachSide)
{
    struct Case {
        const char* name;
        eng::Vec2 eye; // the hero stands at x = 0 on the floor
        float degrees; // roughly where the eye ends up looking
    };
    for (const Case& c : {Case{"hero to the right", {-8, 0.6f}, 0}, Case{"hero to the left", {8, 0.6f}, 180},
                          Case{"hero above", {0, -6}, 90}, Case{"hero below left", {6, 6.6f}, 225}}) {
        SCOPED_TRACE(c.name);
        Enemies e(placed("eye", c.eye.x, c.eye.y), {0, 0});
        eng::Object* eye = e.find("/EyeRotate");
        const eng::Vec3 d = e.hero()->position() - eye->position();
        const float wanted = std::fmod(std::atan2(d.y, d.x) * 57.29578f + 360, 360);
        EXPECT_NEAR(std::remainder(wanted - c.degrees, 360), 0, 10);
        e.w.step(100);
        const float settled = std::fmod(eng::angleZ(eye->rotation()) + 360, 360);
        EXPECT_NEAR(std::remainder(settled - wanted, 360), 0, 0.5);

        // The hero jumps to the mirror side: the eye turns a tenth of the way in a frame.
        e.hero()->setPosition(eye->position() - d);
        e.w.step(1);
        const float turned = std::abs(std::remainder(eng::angleZ(eye->rotation()) - settled, 360));
        EXPECT_GT(turned, 5);
        EXPECT_LT(turned, 40);
    }
}
