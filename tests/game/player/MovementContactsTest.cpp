// The hero's contacts: bullets, boss bullets, lasers, stomps, slippery and unsafe surfaces, the
// power-up crystal, and the hard landing.
#include "HeroFixture.h"
#include "game/ads/ADSmanager.h"
#include "game/world/LevelManager.h"
#include "game/world/ProgressKeys.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using test::Arena;

// Each round lasts 132 frames with the two of the hit, 2.64 s, so the immunity has run out and
// each bullet costs one of the ten points. The eleventh bullet meets a dead hero and must not
// count a second death.
TEST(Contacts, TenBossBulletsFarApartKillOnce)
{
    Arena a;
    for (int i = 0; i < 10; ++i) {
        a.hit("BossBullet");
        a.w.step(130); // more than 2.5 s
    }
    EXPECT_EQ(a.move->PlayerHP, 0);
    EXPECT_EQ(a.level->deaths, 1);
    EXPECT_TRUE(a.move->Stunned);
    EXPECT_EQ(a.w.scene().time().timeScale(), 1) << "a boss-bullet death does not stop time";
    a.hit("BossBullet");
    EXPECT_EQ(a.level->deaths, 1) << "a death while dead is ignored";
}

TEST(Contacts, ADeadHeroTakesNoFurtherLossKnockBackOrHit)
{
    // Every tag that hurts, throws or bounces the living hero, long after the immunity ran out.
    for (const char* tag : {"BossBullet", "Shield", "Laser", "Bullet", "SniperBullet", "OrCat", "Enemy"}) {
        SCOPED_TRACE(tag);
        Arena a;
        a.move->PlayerHP = 1;
        a.hit("BossBullet");
        ASSERT_TRUE(a.move->isDead());
        a.w.step(200); // 4 s: the hit protection is over, the hit reaction long cleared
        ASSERT_FALSE(a.move->isHitted);
        a.hit(tag);
        EXPECT_EQ(a.move->PlayerHP, 0) << "no loss below 0";
        EXPECT_FALSE(a.move->isHitted) << "no hit reaction (its sound neither)";
        EXPECT_FALSE(a.move->Attack) << "no stomp";
        EXPECT_LT(std::abs(a.velocity().y), 1.0f) << "no knock-back or throw";
        EXPECT_EQ(a.level->deaths, 1);
    }
}

// The second bullet comes less than a second after the first, so the points stay at 9. Immunity
// covers only the cost, not the push.
TEST(Contacts, TwoBossBulletsWithinTheImmunityCostOnePointAndBothKnockBack)
{
    Arena a;
    a.hit("BossBullet");
    EXPECT_EQ(a.move->PlayerHP, 9);
    a.w.step(40);
    a.hit("BossBullet");
    EXPECT_EQ(a.move->PlayerHP, 9);
    EXPECT_TRUE(a.move->isHitted) << "the hit reaction still plays";
    EXPECT_GT(a.velocity().y, 5) << "and the knock-back";
}

TEST(Contacts, OrdinaryBulletsKnockBackWithoutCost)
{
    Arena a;
    a.hit("Bullet");
    EXPECT_EQ(a.move->PlayerHP, 10);
    EXPECT_TRUE(a.move->isHitted);
    EXPECT_GT(a.velocity().y, 5);
    Arena air("", {0, 6});
    air.hit("Bullet");
    // From a standstill the blend gives (40 - 0) × 0.16 = 6.4. The reading comes after both frames
    // of the hit, so the push must have been applied just once.
    EXPECT_NEAR(air.velocity().x, 40 * 8 * 0.02f, 0.01) << "in the air the push blends by 8 × the step";
}

TEST(Contacts, KnockBacksPushAwayFromWhatHit)
{
    struct Case {
        const char* tag;
        float heroY; // lasers hurt only on the ground
        float push;
    };
    for (const Case& c :
         {Case{"Bullet", 6, 40}, Case{"BossBullet", 6, 40}, Case{"Shield", 6, 40}, Case{"Laser", 0, 50}}) {
        for (float side : {-1.0f, 1.0f}) {
            SCOPED_TRACE(std::string(c.tag) + (side < 0 ? " from the left" : " from the right"));
            Arena a("", {0, c.heroY});
            a.hit(c.tag, 0.4f * side);
            EXPECT_TRUE(a.move->isHitted);
            EXPECT_LT(a.velocity().x * side, -1) << "pushed away from the hit, not into it";
            if (c.heroY > 0) {
                EXPECT_NEAR(a.velocity().x, -side * c.push * 8 * 0.02f, 0.01);
            }
        }
    }
}

TEST(Contacts, LaserHurtsOnlyOnTheGroundAndItsDeathStopsTime)
{
    Arena air("", {0, 6});
    air.hit("Laser");
    EXPECT_EQ(air.move->PlayerHP, 10) << "in the air a laser does nothing";

    Arena ground;
    // One point left makes a single laser deadly, which avoids waiting out the immunity.
    ground.move->PlayerHP = 1;
    ground.hit("Laser");
    EXPECT_EQ(ground.move->PlayerHP, 0);
    EXPECT_EQ(ground.level->deaths, 1);
    EXPECT_EQ(ground.w.scene().time().timeScale(), 0);
}

// The same tag takes two paths, and Attack tells them apart: set by a stomp, left alone by a
// throw. The throw has to work with PlayerCollider empty.
TEST(Contacts, OrCatInTheAirIsAStompOnTheGroundAThrow)
{
    Arena air("", {0, 6});
    air.hit("OrCat");
    EXPECT_TRUE(air.move->Attack);
    Arena ground;
    ground.hit("OrCat");
    EXPECT_FALSE(ground.move->Attack);
    EXPECT_TRUE(ground.move->isHitted);
    EXPECT_FALSE(ground.move->PlayerCollider) << "no collider wired in the fixture";
}

// The hit takes two frames and nine more follow, 0.22 s in all, just past the 0.2 s of the second
// push. Gravity alone would have made the later speed the smaller one.
TEST(Contacts, EnemyStompSetsTenThenAddsTen)
{
    Arena a("", {0, 8});
    a.hit("Enemy"); // contact frame + one frame
    EXPECT_TRUE(a.move->Attack);
    float afterContact = a.velocity().y;
    EXPECT_GT(afterContact, 8) << "10 at once (less a frame of gravity)";
    a.w.step(9);
    EXPECT_GT(a.velocity().y, afterContact) << "another 10 after 0.2 s";
}

// Each round lifts the hero to y 12 and clears its speed, so all ten falls are alike. The 120
// frames, 2.4 s, cover the fall and the whole stun, so no round starts with a stunned hero.
TEST(Contacts, TenHardLandingsRequestOneAdvertAndAddTenFails)
{
    Arena a;
    for (int i = 0; i < 10; ++i) {
        a.w.find("/Player")->setPosition({0, 12, 0});
        a.body->setVelocity({0, 0});
        a.w.step(120);
        EXPECT_FALSE(a.move->Stunned) << "landing " << i;
    }
    EXPECT_EQ(game::get(a.w.prefs(), game::keys::Fail), 10);
    EXPECT_EQ(a.ads->interstitialRequests, 1);
    EXPECT_EQ(a.move->FallHP, 10) << "wraps after the request";
}

TEST(Contacts, HardLandingStunsForHalfASecond)
{
    Arena a("", {0, 12});
    int stunnedFrames = 0;
    for (int i = 0; i < 200; ++i) {
        a.w.step(1);
        if (a.move->Stunned)
            ++stunnedFrames;
    }
    EXPECT_EQ(game::get(a.w.prefs(), game::keys::Fail), 1);
    // Half a second at 0.02 s a frame is 25 frames, with one frame of play for where the stun
    // begins and ends.
    EXPECT_NEAR(stunnedFrames, 25, 1);
}

TEST(Contacts, ThePowerUpCrystalEndsTheClimb)
{
    Arena a(
        R"({"name":"Crystal","tag":"PowerUpCrystal","layer":"Ground","position":[1.2,0.5],"components":[{"type":"BoxCollider","size":[1,1]}]},)");
    a.w.key(eng::Input::Key::Right, true);
    a.w.step(40);
    EXPECT_TRUE(a.move->PowerUp);
    EXPECT_FALSE(a.w.find("/Crystal")->activeSelf());
    EXPECT_EQ(a.level->completions, 1);
    EXPECT_FALSE(a.move->canMove) << "the ground branch stops for good";
}

} // namespace
