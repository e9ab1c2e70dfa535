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

    const auto standAt = [&](float x) {
        e.putHero(x, 0);
        e.w.step(5);
    };

    // A stop zone while no attack is on changes nothing.
    standAt(10);
    EXPECT_FALSE(game::AttackCollider::Attack);
    EXPECT_TRUE(start->enabled());

    // The start zone raises the flag once and switches itself off.
    standAt(-10);
    EXPECT_TRUE(game::AttackCollider::Attack);
    EXPECT_FALSE(start->enabled());
    standAt(0);
    EXPECT_TRUE(game::AttackCollider::Attack) << "leaving the start zone keeps the attack on";

    // The stop zone lowers it and re-arms the start zone, which starts it again.
    standAt(10);
    EXPECT_FALSE(game::AttackCollider::Attack);
    EXPECT_TRUE(start->enabled());
    standAt(-10);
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
    return R"({"name":"Main Camera","components":[{"type":"CameraShake"},{"type":"Animator","controller":"anims/camera_shake.json"}]},)" +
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

TEST(WSShooting, TheCrosshairFollowsAFixedStepPerFrameAndHoldsWhilePaused)
{
    struct Case {
        const char* name;
        float dt;
        float timeScale;
        float unitsPerSecond;
    };
    for (const Case& c : {Case{"30 frames a second", 1 / 30.f, 1, 3},
                          Case{"60 frames a second", 1 / 60.f, 1, 6}, Case{"paused", 1 / 60.f, 0, 0}}) {
        SCOPED_TRACE(c.name);
        Enemies e(sheepScene());
        Sheep s{e};
        game::AttackCollider::Attack = true;
        // Engaged from the start: the aiming before the second shot shows the crosshair.
        ASSERT_TRUE(e.stepUntil([&] { return s.sight()->activeSelf(); }, 800));
        s.sight()->setPosition({30, 0, 0}); // far to the right of the hero, on its level
        e.scene().time().setTimeScale(c.timeScale);
        const int frames = int(std::lround(0.5f / c.dt));
        e.w.step(frames, c.dt);
        EXPECT_NEAR(30 - s.sight()->position().x, c.unitsPerSecond * 0.5f, 0.02);
        e.scene().time().setTimeScale(1);
    }
}

TEST(WSShooting, TheStopZoneHidesTheCrosshairAtOnceAndAReturnAfterTheDueTimeFires)
{
    Enemies e(sheepScene());
    Sheep s{e};
    game::WSShooting* ws = s.ws();
    game::AttackCollider::Attack = true;
    ASSERT_TRUE(e.stepUntil([&] { return s.sight()->activeSelf(); }, 800));
    game::AttackCollider::Attack = false;
    e.w.step(1);
    EXPECT_FALSE(s.sight()->activeSelf()) << "hidden in the frame the flag went down";
    const double due = ws->dueTime();
    ASSERT_TRUE(e.stepUntil([&] { return e.clock() > due + 3; }, 400));
    EXPECT_EQ(ws->dueTime(), due) << "no shot while disengaged";
    game::AttackCollider::Attack = true;
    e.w.step(1);
    EXPECT_NEAR(ws->dueTime(), e.clock() + ws->interval(), 1e-6) << "the overdue shot comes at once";
}

TEST(WSShooting, TheShotKnocksTheHeroAlsoWhenStunnedAndNotWhilePaused)
{
    struct Case {
        const char* name;
        bool stunned;
    };
    for (const Case& c : {Case{"standing", false}, Case{"stunned", true}}) {
        SCOPED_TRACE(c.name);
        Enemies e(sheepScene());
        Sheep s{e};
        game::WSShooting* ws = s.ws();
        game::AttackCollider::Attack = true;
        e.w.step(1); // the first, unseen shot
        ASSERT_TRUE(e.stepUntil([&] { return s.sight()->activeSelf(); }, 800));
        e.move->Stunned = c.stunned;
        // Paused when the shot is due: nothing fires, the sight holds, the hero is untouched.
        ASSERT_TRUE(e.stepUntil([&] { return e.clock() > ws->dueTime() - 0.1; }, 400));
        e.scene().time().setTimeScale(0);
        const double due = ws->dueTime();
        e.w.step(100);
        EXPECT_EQ(ws->dueTime(), due);
        EXPECT_FALSE(e.move->isHitted);
        e.scene().time().setTimeScale(1);
        ASSERT_TRUE(e.stepUntil([&] { return e.move->isHitted; }, 60)) << "the shot hits once the game runs";
        EXPECT_TRUE(playing(e, "CrossHairShoot"));
        EXPECT_FALSE(playing(e, "CrossHairWaiting"));
        EXPECT_GT(e.velocity().y, 4) << "knocked up";
    }
}

TEST(WSShooting, TheUnseenFirstShotLeavesNothingForTheNextShowing)
{
    Enemies e(sheepScene());
    Sheep s{e};
    game::AttackCollider::Attack = true;
    ASSERT_TRUE(e.stepUntil([&] { return s.sight()->activeSelf(); }, 800));
    e.w.step(1);
    EXPECT_TRUE(playing(e, "CrossHairIdle")) << "the showing beeps";
    e.w.step(20);
    auto* anim = s.sight()->getComponent<eng::Animator>();
    EXPECT_FALSE(anim->isInState("Shoot"));
    EXPECT_FALSE(s.shot()->enabled()) << "no shot at the showing";
    EXPECT_TRUE(playing(e, "CrossHairWaiting")) << "then ticks while it aims";
}

TEST(WSShooting, ARoomSwitchDuringTheShotStillMovesTheCrosshairOff)
{
    Enemies e(sheepScene());
    Sheep s{e};
    game::WSShooting* ws = s.ws();
    game::AttackCollider::Attack = true;
    e.w.step(1);
    ASSERT_TRUE(e.stepUntil([&] { return s.sight()->activeSelf(); }, 800));
    nextShot(e, ws, 300);
    e.find("/WaterSheep")->setActive(false); // its room switched off right after the shot
    e.w.step(200);
    e.find("/WaterSheep")->setActive(true);
    e.w.step(1);
    EXPECT_FALSE(s.sight()->activeSelf()) << "moved off and hidden once back";
}

TEST(WSShooting, PanicOnceAndNeverAgain)
{
    struct Case {
        const char* name;
        int achievementBefore;
    };
    for (const Case& c : {Case{"first time", 0}, Case{"achievement already earned", 1}}) {
        SCOPED_TRACE(c.name);
        Enemies e(sheepScene(placed("panic_zone", 6, 0)));
        e.w.prefs().setInt("Achievement8", c.achievementBefore);
        e.w.prefs().setInt("Attack", 1);
        Sheep s{e};
        game::WSShooting* ws = s.ws();
        eng::Ref<eng::Object> sheep(e.find("/WaterSheep"));
        game::AttackCollider::Attack = true;
        e.w.step(2);
        e.putHero(6, 0);
        ASSERT_TRUE(e.stepUntil([&] { return ws->Panic; }, 20));
        const double at = e.clock();
        EXPECT_EQ(e.w.prefs().getInt("Panic"), 1);
        EXPECT_EQ(e.w.prefs().getInt("Attack"), 0);
        EXPECT_EQ(e.w.prefs().getInt("Achievement8"), 1);
        EXPECT_TRUE(sheep->getComponent<eng::SoundSource>()->isPlaying()) << "the panic sound";
        const double due = ws->dueTime();
        ASSERT_TRUE(e.stepUntil([&] { return !sheep->activeSelf(); }, 200));
        EXPECT_NEAR(e.clock() - at, 2, 0.021) << "gone 2 s after the panic";
        EXPECT_EQ(ws->dueTime(), due) << "no shot once panicked";
    }
}

TEST(WSShooting, AfterAPanicTheSheepIsHiddenAtLoadOrPanicsAgainAfterAReset)
{
    // "Panic" 1 at load: the sheep never shows.
    {
        Enemies e("");
        e.w.prefs().setInt("Panic", 1);
        e.w.load(R"({"version":1,"objects":[)" + sheepScene() + R"({"name":"End"}]})");
        e.w.step(2);
        EXPECT_FALSE(e.find("/WaterSheep")->activeSelf());
    }
    // A new run stored "Panic" 0, but the program's panic flag stays: the sheep panics in its first
    // frame and leaves 2 s later, without a second pop-up.
    Enemies e(sheepScene());
    game::PanicCollider::Panic = true;
    e.w.prefs().setInt("Achievement8", 1);
    Sheep s{e};
    e.w.step(1);
    EXPECT_TRUE(s.ws()->Panic);
    EXPECT_EQ(e.w.prefs().getInt("Panic"), 1);
    e.w.step(100);
    EXPECT_FALSE(e.find("/WaterSheep")->activeSelf());
}

TEST(CrossHairSounds, AnAimCutShortByTheStopZoneSilencesTheWaitingTick)
{
    Enemies e(sheepScene());
    Sheep s{e};
    game::AttackCollider::Attack = true;
    ASSERT_TRUE(e.stepUntil([&] { return s.sight()->activeSelf(); }, 800));
    e.w.step(20);
    ASSERT_TRUE(playing(e, "CrossHairWaiting"));
    game::AttackCollider::Attack = false;
    e.w.step(1);
    EXPECT_FALSE(playing(e, "CrossHairWaiting"));
}

TEST(SniperZones, TheTriggerFlagOutlivesTheStayBySixTenthsOfASecond)
{
    Enemies e(placed("sniper_trigger_zone", 0, 0), {0, 0});
    e.w.step(2);
    EXPECT_TRUE(game::AttackTrigger::Attack) << "set while the hero stays";
    e.putHero(20, 0);
    const double left = e.clock();
    ASSERT_TRUE(e.stepUntil([] { return !game::AttackTrigger::Attack; }, 100));
    EXPECT_NEAR(e.clock() - left, 0.6, 0.041);

    // Back within the grace: the waiting clear still comes once, and the stay sets the flag again.
    e.putHero(0, 0);
    e.w.step(5);
    e.putHero(20, 0);
    e.w.step(10);
    e.putHero(0, 0);
    int clearedFrames = 0;
    for (int i = 0; i < 40; ++i) {
        e.w.step(1);
        clearedFrames += game::AttackTrigger::Attack ? 0 : 1;
    }
    EXPECT_EQ(clearedFrames, 1) << "cleared once, then set again by the next physics step of the stay";
    EXPECT_TRUE(game::AttackTrigger::Attack);
}
