// The props as the world has them: the robot hand, the chandelier and the foliage prefabs with their
// clips and sounds, met by the hero through physics contacts.
#include "engine/anim/Animator.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/Time.h"
#include "game/audio/SoundCatalogue.h"
#include "game/player/HeroFixture.h"
#include "game/props/DelayedBreak.h"
#include "game/props/SwingAndShake.h"

#include <cmath>
#include <functional>

namespace {

// Gives the AudioManager as a JSON fragment with one entry for each name that playing() is asked
// about in this file: "Walk" gets the clip "sounds/Walk.wav". A name missing here makes playing()
// fail the test. The fragment ends in a comma so that other objects can follow it.
std::string catalogue()
{
    // Still empty on the first pass, so the separating comma is put only before the second and
    // later entries.
    std::string sounds;
    for (const char* name :
         {"BrokeRobotHand0", "BrokeRobotHand1", "BrokeTree", "BulletHit", "ChainsDown", "ChainsUp", "Walk"})
        sounds += std::string(sounds.empty() ? "" : ",") + R"({"name":")" + name + R"(","clip":"sounds/)" +
                  name + R"(.wav","volumeVariance":0,"pitchVariance":0})";
    return R"({"name":"AudioManager","components":[{"type":"AudioManager","sounds":[)" + sounds + "]}]},";
}

// The JSON for one prefab instance. Like catalogue() it ends in a comma, so fragments can be
// joined in any number.
std::string placed(const char* name, const char* prefab, float x, float y)
{
    return std::string(R"({"name":")") + name + R"(","prefab":"prefabs/)" + prefab +
           R"(.json","position":[)" + std::to_string(x) + "," + std::to_string(y) + "]},";
}

// The catalogue goes in front of the objects of every room, so playing() works whichever props a
// test places.
struct Room : test::HeroFixture {
    Room(const std::string& objects, eng::Vec2 heroAt) : HeroFixture(catalogue() + objects, heroAt) {}
    eng::Object* hero() { return w.scene().findWithTag("Player"); }
    // Turns seconds into steps of 0.02 s. The cast cuts off the fraction, so 0.5 is added first: a
    // quotient just under 15 still gives 15 steps.
    void wait(float seconds) { w.step(int(seconds / 0.02f + 0.5f)); }
    // An unknown name fails the test instead of just returning false; otherwise a misspelt name
    // would pass an EXPECT_FALSE.
    bool playing(const char* name)
    {
        auto* am = w.find("/AudioManager")->getComponent<game::AudioManager>();
        for (const game::Sound& s : am->sounds)
            if (s.name == name)
                return s.source->isPlaying();
        ADD_FAILURE() << name << " is not in the test catalogue";
        return false;
    }
    // Only the time scale changes: the world can still be stepped during a pause, which is how the
    // tests let paused frames go by.
    void pause(bool on) { w.scene().time().setTimeScale(on ? 0.0f : 1.0f); }
};

// The hand lies on a stone ledge whose top is at y = 2; the hero drops onto it.
const std::string kHandRoom = R"({"name":"Ledge","layer":"Ground","position":[5,1.45],
    "components":[{"type":"BoxCollider","size":[3.3,1.1]}]},)" +
                              placed("RobotHand", "robot_hand", 5, 2);

// Checks one break along its timeline: whole at 2.0 s, first sound by 2.3 s, second by 2.7 s, the
// hero down at 2.8 s and the hand gone by 4.4 s. The waits add up, so changing one moves every
// later check.
TEST(RobotHand, BreaksUnderAWaitingHeroWithItsTwoSoundsAndLeavesTheLedge)
{
    Room r(kHandRoom, {4.6f, 2.6f});
    r.wait(0.5f);
    // The ledge alone would put the hero at 2.0; the tolerance of 0.05 keeps the two heights
    // apart.
    EXPECT_NEAR(r.hero()->position().y, 2.3f, 0.05f) << "standing on the hand, over the ledge";
    r.wait(1.5f);
    EXPECT_FALSE(r.playing("BrokeRobotHand0")) << "still whole at 2 s";
    r.wait(0.3f);
    EXPECT_TRUE(r.playing("BrokeRobotHand0"));
    EXPECT_FALSE(r.playing("BrokeRobotHand1"));
    r.wait(0.4f);
    EXPECT_TRUE(r.playing("BrokeRobotHand1"));
    // An ASSERT, because the next line dereferences the result of the same lookup.
    ASSERT_NE(r.w.find("/RobotHand/Hand/Sparks"), nullptr);
    EXPECT_TRUE(r.w.find("/RobotHand/Hand/Sparks")->activeSelf()) << "sparks fly as it splits";
    r.wait(0.1f);
    EXPECT_NEAR(r.hero()->position().y, 2.0f, 0.05f) << "down on the stone ledge";
    r.wait(1.6f);
    EXPECT_EQ(r.w.find("/RobotHand/Hand"), nullptr) << "gone for the rest of the scene";
    EXPECT_NE(r.w.find("/RobotHand/Cog"), nullptr) << "the machinery in the ledge stays";
}

// The hero leaves after 1 s, while the hand is still whole. The 3 s that follow run well past the
// 2.3 s at which a waiting hero has heard it break.
TEST(RobotHand, AHeroThatMovesOnLeavesItWhole)
{
    Room r(kHandRoom, {4.6f, 2.6f});
    r.wait(1.0f);
    r.hero()->setPosition(eng::Vec3(0, 0.02f, 0));
    r.wait(3.0f);
    ASSERT_NE(r.w.find("/RobotHand/Hand"), nullptr);
    // The hand stays in the scene for a while after it starts to break, so its presence alone
    // would not prove it whole.
    EXPECT_FALSE(r.w.find("/RobotHand/Hand")->getComponent<eng::Animator>()->isInState("Break"));
    EXPECT_FALSE(r.playing("BrokeRobotHand0"));
}

// The chandelier hangs from an anchor 1.1 above its marker; its lamp's top rests 0.9 below the marker.
struct Hall : Room {
    // With the marker at y = 4 the lamp's top is at 3.1, so the hero starts 0.4 above it and drops
    // on, 0.3 to the right of its middle.
    Hall() : Room(placed("Chandelier", "chandelier", 0, 4), {0.3f, 3.5f}) {}
    eng::Object* lamp() { return w.find("/Chandelier/Lamp"); }
    game::ChandelierTrigger* trigger() { return lamp()->getComponent<game::ChandelierTrigger>(); }
};

TEST(Chandelier, SwingsOutAndBackCarryingTheHeroWithItsChains)
{
    Hall h;
    h.wait(0.1f);
    ASSERT_EQ(h.hero()->parent(), h.lamp()) << "the hero rides the lamp";
    EXPECT_TRUE(h.playing("ChainsDown"));
    // The hero stands off centre, so the loop compares with this starting distance and not with
    // zero.
    const float offset = h.hero()->position().x - h.lamp()->position().x;
    float left = 0, right = 0;
    // 200 steps are 4 s of swing. The riding is checked on each of them, since a hero who slipped
    // off and landed again would look right at the end.
    for (int i = 0; i < 200; ++i) {
        h.w.step(1);
        const float x = h.lamp()->position().x;
        left = std::min(left, x);
        right = std::max(right, x);
        ASSERT_EQ(h.hero()->parent(), h.lamp()) << "frame " << i;
        EXPECT_NEAR(h.hero()->position().x - x, offset, 0.05f) << "frame " << i;
        EXPECT_NEAR(h.hero()->position().y - h.lamp()->position().y, 0, 0.08f) << "frame " << i;
    }
    EXPECT_GT(right, 0.4f);
    EXPECT_LT(left, -0.3f);
    h.wait(1);
    EXPECT_NEAR(h.lamp()->position().x, 0, 1e-3) << "it hangs still again";
    EXPECT_TRUE(h.trigger()->OffAnim) << "the hero still on it: no new swing";
}

// Two pauses: one in mid-swing, one while the trigger waits to be armed again after the hero has
// left.
TEST(Chandelier, APauseHoldsTheSwingAndTheRearming)
{
    Hall h;
    h.wait(0.4f);
    ASSERT_TRUE(h.lamp()->getComponentInParent<eng::Animator>()->isInState("Swing"));
    const eng::Vec3 held = h.lamp()->position();
    const eng::Vec3 heroHeld = h.hero()->position();
    h.pause(true);
    h.w.step(150);
    // Compared exactly, without a tolerance: no drift at all is allowed in 150 paused steps.
    EXPECT_EQ(h.lamp()->position(), held);
    EXPECT_EQ(h.hero()->position(), heroHeld) << "the hero waits on it";
    h.pause(false);
    h.wait(0.2f);
    EXPECT_NE(h.lamp()->position(), held) << "the swing goes on";

    h.wait(4.0f);
    h.hero()->setPosition(eng::Vec3(6, 0.02f, 0)); // off it
    h.wait(0.2f);
    ASSERT_EQ(h.hero()->parent(), nullptr);
    h.pause(true);
    // 250 steps would be 5 s of play, more than the 3 s of re-arming. Only 0.2 s count before the
    // pause, and the 3 s after it complete the time.
    h.w.step(250);
    EXPECT_TRUE(h.trigger()->OffAnim) << "paused seconds do not re-arm it";
    h.pause(false);
    h.wait(3.0f);
    EXPECT_FALSE(h.trigger()->OffAnim);
}

// A hero that lands on the lamp while it still swings from an earlier ride is not taken up by the
// trigger, which ignores it until it re-arms; the lamp's platform carries it all the same.
TEST(Chandelier, ALandingDuringTheSwingRidesTheLampToo)
{
    Hall h;
    h.wait(0.2f);
    h.hero()->setPosition(eng::Vec3(6, 0.02f, 0)); // off it, the swing goes on
    h.wait(0.3f);
    ASSERT_EQ(h.hero()->parent(), nullptr);
    ASSERT_TRUE(h.trigger()->OffAnim);
    const eng::Vec3 top = h.lamp()->position();
    h.hero()->setPosition(top + eng::Vec3(0, 0.3f, 0));
    h.wait(0.2f);
    EXPECT_TRUE(h.trigger()->OffAnim) << "the trigger still ignores it";
    ASSERT_EQ(h.hero()->parent(), h.lamp()) << "the platform carries it";
    const float offset = h.hero()->position().x - h.lamp()->position().x;
    h.wait(0.5f);
    EXPECT_NEAR(h.hero()->position().x - h.lamp()->position().x, offset, 0.05f) << "it moves with the lamp";
}

// The 3 s start anew when the room returns. One second had passed before it was switched off; if
// that counted, the trigger would be armed 2 s after the return and the check at 2.9 s would fail.
TEST(Chandelier, ARoomStreamedOutWhileItRearmsStillRearmsOnItsReturn)
{
    Hall h;
    h.wait(0.2f);
    h.hero()->setPosition(eng::Vec3(6, 0.02f, 0));
    h.wait(1.0f);
    ASSERT_TRUE(h.trigger()->OffAnim);
    eng::Object* room = h.w.find("/Chandelier");
    room->setActive(false);
    h.wait(5.0f);
    room->setActive(true);
    h.wait(2.9f);
    EXPECT_TRUE(h.trigger()->OffAnim) << "a new 3 s from its return";
    h.wait(0.2f);
    EXPECT_FALSE(h.trigger()->OffAnim);
}

TEST(Foliage, PartsWhileTheHeroIsInItWithARustle)
{
    Room r(placed("Foliage", "foliage", 6, 0), {0, 0});
    eng::Animator* leaves = r.w.find("/Foliage")->getComponent<eng::Animator>();
    r.wait(0.2f);
    EXPECT_TRUE(leaves->isInState("Hang"));
    r.hero()->setPosition(eng::Vec3(6, 0.02f, 0));
    bool rustled = false;
    // The sound is looked for after every step and remembered, so the rustle counts even if it has
    // ended before the fifth step.
    for (int i = 0; i < 5; ++i) {
        r.w.step(1);
        rustled = rustled || r.playing("Walk");
    }
    EXPECT_TRUE(leaves->isInState("Parted"));
    EXPECT_TRUE(rustled);
    r.hero()->setPosition(eng::Vec3(0, 0.02f, 0));
    r.wait(0.1f);
    EXPECT_TRUE(leaves->isInState("Hang"));
}

TEST(Grass, ShiversOnceEachTimeTheHeroRunsInAndSettles)
{
    Room r(placed("Grass", "grass", 6, 0), {0, 0});
    eng::Animator* tuft = r.w.find("/Grass")->getComponent<eng::Animator>();
    r.wait(0.2f);
    EXPECT_TRUE(tuft->isInState("Still"));
    r.hero()->setPosition(eng::Vec3(6, 0.02f, 0));
    r.wait(0.1f);
    EXPECT_TRUE(tuft->isInState("Shake"));
    r.wait(1.0f);
    EXPECT_TRUE(tuft->isInState("Still")) << "standing in it, it settles";
    r.hero()->setPosition(eng::Vec3(0, 0.02f, 0));
    r.wait(0.1f);
    r.hero()->setPosition(eng::Vec3(6, 0.02f, 0));
    r.wait(0.1f);
    EXPECT_TRUE(tuft->isInState("Shake")) << "and shivers again at the next pass";
}

// The pipe hangs from a roof at y = 4.1; the hero is put into it in mid-air and taken out again.
TEST(Tube, BurstsAtEachEntryUntilItIsGoneOneSecondAfterTheFirst)
{
    Room r(placed("Tube", "tube", 0, 3), {6, 0});
    // Valid only while the tube exists, so through() must not be called once it is gone.
    eng::Animator* pipe = r.w.find("/Tube")->getComponent<eng::Animator>();
    // One pass through the pipe. The velocity is cleared so that each entry starts alike, and the
    // result is read before the hero is moved away.
    auto through = [&] {
        r.hero()->setPosition(eng::Vec3(0, 2.7f, 0));
        r.body->setVelocity({0, 0});
        r.w.step(2);
        const bool burst = pipe->isInState("Burst") && r.playing("BulletHit");
        r.hero()->setPosition(eng::Vec3(6, 0.02f, 0));
        return burst;
    };
    r.wait(0.2f);
    EXPECT_TRUE(pipe->isInState("Hang"));
    EXPECT_FALSE(r.playing("BulletHit"));
    ASSERT_TRUE(through());
    r.wait(0.5f);
    ASSERT_FALSE(r.playing("BulletHit")) << "the first crack is over";
    EXPECT_TRUE(through()) << "a second entry within its last second cracks again";
    r.wait(0.5f);
    // About 1.08 s after the first entry but only 0.54 s after the second, so the second entry did
    // not put off the removal.
    EXPECT_EQ(r.w.find("/Tube"), nullptr) << "gone a second after the first entry";
}

} // namespace

// A hero that lands on a delayed-break prop and stands still keeps one contact with it, whatever its
// landing clip does, so the prop breaks its own time after the landing.
TEST(DelayedBreakProps, AHeroStandingStillKeepsOneContactAndThePropBreaksOnTime)
{
    struct Case {
        const char* prefab;
        const char* piece; // the object with the collider, the animator and the component
        float heroDx;      // where the hero drops onto it, from the prefab's origin
        std::function<bool(eng::Object&)> heroOn;
    };
    const Case cases[] = {
        {"robot_hand", "Hand", -0.3f,
         [](eng::Object& o) { return o.getComponent<game::BreakRobotHand>()->OnHand; }},
        {"branch_forest", "Branch", -0.4f,
         [](eng::Object& o) { return o.getComponent<game::BrokenTreeTrigger>()->OnTree; }},
        {"branch_ruins", "Branch", -0.4f,
         [](eng::Object& o) { return o.getComponent<game::BrokenTreeTrigger>()->OnTree; }},
        {"broken_lever_arm", "Arm", 0,
         [](eng::Object& o) { return o.getComponent<game::BrokenLevelArm>()->OnArm; }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.prefab);
        Room r(placed("Prop", c.prefab, 5, 2), {-20, 0});
        eng::Object* piece = r.w.find(std::string("/Prop/") + c.piece);
        ASSERT_TRUE(piece);
        auto* anim = piece->getComponent<eng::Animator>();
        const eng::Vec3 top = piece->position();
        r.hero()->setPosition(eng::Vec3(5 + c.heroDx, top.y + 0.8f, 0));
        r.body->setVelocity({0, 0});
        int landings = 0;
        bool was = false;
        double landedAt = -1, brokeAt = -1;
        for (int frame = 0; frame < 200 && brokeAt < 0; ++frame) {
            r.w.step(1);
            const bool on = c.heroOn(*piece);
            if (on && !was) {
                ++landings;
                if (landedAt < 0)
                    landedAt = r.w.scene().time().time();
            }
            was = on;
            if (anim->isInState("Break"))
                brokeAt = r.w.scene().time().time();
        }
        EXPECT_EQ(landings, 1) << "the contact began again while the hero stood still";
        ASSERT_GE(landedAt, 0) << "the hero never landed on it";
        ASSERT_GE(brokeAt, 0) << "it never broke";
        EXPECT_NEAR(brokeAt - landedAt, 2.2, 0.03);
    }
}
