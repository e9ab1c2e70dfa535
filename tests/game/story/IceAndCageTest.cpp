// The ice block that drops its companion into the fire, and the lever arm with the cage it pulls.
#include "engine/anim/Animator.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "game/audio/SoundCatalogue.h"
#include "game/player/HeroFixture.h"
#include "game/story/IceBlock.h"
#include "game/story/LeverAndCage.h"

#include <cmath>
#include <string>

namespace {

// Checks two story pieces in a world stepped at 0.02 s a frame. Each test builds a room on top of
// the shared hero fixture, teleports the hero onto or off a piece, steps for a given time and
// reads back positions, animator flags, stored keys and active objects. IceRoom also counts the
// sounds started during its waits; LeverRoom measures how far arm and cage have moved. The
// expected values depend on the sum of the waits since the hero was placed.
constexpr float kDt = 0.02f;

// The pieces every rescue fixture needs: the camera with its shake, the sound catalogue with the
// rescue sounds, and the achievement pop-up (its box shows while a pop-up is up).
const std::string kCommon = R"(
  {"name":"Main Camera","components":[{"type":"CameraShake"},{"type":"Animator","controller":"anims/camera_shake.json"}]},
  {"name":"Audio","components":[{"type":"AudioManager","sounds":[
    {"name":"CVGlassBroke","clip":"sounds/CVGlassBroke.wav","volumeVariance":0,"pitchVariance":0},
    {"name":"PawFall","clip":"sounds/PawFall.wav","volumeVariance":0,"pitchVariance":0}]}]},
  {"name":"Popup","components":[{"type":"ShowAchievement","AchBox":"AchBox","HatPic":"AchBox/HatPic:Image",
     "Hats":["hats/hat1","hats/hat2","hats/hat3","hats/hat4","hats/hat5","hats/hat6","hats/hat7","hats/hat8",
             "hats/hat9","hats/hat10"]}],
   "children":[{"name":"AchBox","active":false,"components":[{"type":"UiRect"},{"type":"Animator","controller":"anims/achievement_box.json"}],
      "children":[{"name":"HatPic","components":[{"type":"UiRect"},{"type":"Image"}]}]}]},)";

// The block hangs at x = 10 with its bottom 3 units over the floor, the fire pit below it.
struct IceRoom : test::HeroFixture {
    eng::Object* block;
    game::IceBlock* ice;
    int glassBreaks = 0, fireHits = 0;

    // `extra` is spliced between two object lists that both end in a comma, so it must be empty or
    // end in a comma as well.
    explicit IceRoom(const std::string& extra = "")
        : HeroFixture(kCommon + extra + R"(
            {"name":"Rezzetta","active":false},
            {"prefab":"prefabs/fire_pit.json","position":[10,0]},
            {"prefab":"prefabs/ice_block.json","position":[10,3],"overrides":{":IceBlock.Rezetta":"/Rezzetta"}},)")
    {
        block = w.find("/RezzettaIceBlock");
        ice = block->getComponent<game::IceBlock>();
    }
    eng::Object* hero() { return w.scene().findWithTag("Player"); }
    void heroTo(float x, float y)
    {
        hero()->setPosition(eng::Vec3(x, y, 0));
        // Speed gathered in an earlier fall would otherwise carry over to the new place.
        body->setVelocity({0, 0});
    }
    void onTop() { heroTo(10, 5.02f); }
    void off() { heroTo(0, 0.02f); }
    // Steps `seconds` frame by frame, counting the sounds started.
    void wait(float seconds)
    {
        auto* audio = w.find("/Audio")->getComponent<game::AudioManager>();
        // Rounded, not cut: a quotient such as 2.9 / 0.02 can come out a hair under 145 in floats,
        // and a bare cast would then lose a frame.
        for (int i = 0, n = int(std::lround(seconds / kDt)); i < n; ++i) {
            w.step(1);
            for (size_t s = 0; s < audio->sounds.size(); ++s)
                if (eng::SoundSource* src = audio->sounds[s].source.get(); src && src->isPlaying()) {
                    // Index 0 is CVGlassBroke and index 1 PawFall, the order of the list in
                    // kCommon; a third sound added there would be counted as a fire hit.
                    ++(s == 0 ? glassBreaks : fireHits);
                    // Stopped once counted, or a clip longer than a frame would be counted again
                    // on the next one.
                    src->stop();
                }
        }
    }
    bool straining() { return block->getComponent<eng::Animator>()->getBool("isPlayer"); }
    bool popupShown() { return w.find("/Popup/AchBox")->activeSelf(); }
    int key(const char* k) { return w.prefs().getInt(k); }
};

TEST(IceBlock, TheChainsGiveOnlyToAHeroStillOnItThreeSecondsAfterALanding)
{
    struct Case {
        const char* what;
        float firstStay; // seconds on the block, then off
        float offFor;    // seconds off (< 0: stays off)
        bool breaks;     // by 3.2 s after the first landing
    } cases[] = {
        {"2.9 s and off", 2.9f, -1, false},
        {"stays", 3.2f, -1, true},
        {"off at 1 s, back at 2 s: the first count finds the hero back", 1.0f, 1.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        IceRoom r;
        r.onTop();
        r.wait(c.firstStay);
        float elapsed = c.firstStay;
        if (c.offFor >= 0 || !c.breaks) {
            r.off();
            if (c.offFor >= 0) {
                r.wait(c.offFor);
                r.onTop();
                elapsed += c.offFor;
            }
        }
        // Brings every case to the same moment, 3.2 s after the first landing: 2.9 + 0.3, 3.2 + 0,
        // and 1 + 1 + 1.2. In the last case the second landing is only 1.2 s old, so the break
        // must come from the first count.
        r.wait(3.2f - elapsed);
        EXPECT_EQ(r.ice->isChained, !c.breaks);
        EXPECT_EQ(r.glassBreaks, c.breaks ? 1 : 0);
        if (!c.breaks) {
            EXPECT_FALSE(r.straining()) << "the strain shows only while the hero is on it";
            r.wait(3);
            EXPECT_NEAR(r.block->position().y, 3, 1e-3) << "still hanging";
        }
    }
}

TEST(IceBlock, DropsStraightIntoTheFireAndMeltsWithTheHeroStandingOnIt)
{
    IceRoom r;
    r.onTop();
    r.wait(3.2f);
    ASSERT_FALSE(r.ice->isChained);
    r.wait(1.0f);
    EXPECT_NEAR(r.block->position().x, 10, 1e-4) << "no sideways slide";
    EXPECT_LT(r.block->position().y, 0.5f) << "fell onto the fire pit";
    EXPECT_NEAR(r.block->rotation().z, 0, 1e-4) << "no turning";
    EXPECT_EQ(r.fireHits, 1) << "the fall into the fire is heard once";
    EXPECT_GT(r.hero()->position().y, r.block->position().y + 1.5f) << "the hero rode it down, on top";
    EXPECT_FALSE(r.straining()) << "a hero on a block that has fallen no longer strains anything";

    // This wait ends 7.7 s after the landing, the next one at 8.7 s. With 5 s of melting, a block
    // still there at the first and gone at the second must have reached the fire between 2.7 and
    // 3.7 s.
    r.wait(3.5f); // 4.5 s in the fire, the hero still on it
    EXPECT_TRUE(r.block->activeSelf());
    EXPECT_EQ(r.key("RezzettaFree"), 0);
    r.wait(1.0f);
    EXPECT_FALSE(r.block->activeSelf()) << "melted 5 s after reaching the fire";
    EXPECT_TRUE(r.w.find("/Rezzetta")->activeSelf());
    EXPECT_EQ(r.key("RezzettaFree"), 1);
    EXPECT_EQ(r.key("Achievement5"), 1);
    EXPECT_TRUE(r.popupShown());
    EXPECT_FALSE(r.move->Stunned) << "standing in the fire costs the hero nothing";
    r.wait(1.0f);
    EXPECT_LT(r.hero()->position().y, 0.1f) << "the hero stands on the pit's floor once the ice is gone";
}

TEST(IceBlock, AnAchievementAlreadyEarnedShowsNoPopupButTheCompanionIsFreed)
{
    IceRoom r;
    // Stored after the room has loaded, so the test passes only if the key is looked up later, not
    // remembered from the load.
    r.w.prefs().setInt("Achievement5", 1);
    r.onTop();
    r.wait(10);
    EXPECT_FALSE(r.popupShown());
    EXPECT_EQ(r.key("RezzettaFree"), 1);
    EXPECT_TRUE(r.w.find("/Rezzetta")->activeSelf());
    EXPECT_FALSE(r.block->activeSelf());
}

TEST(IceBlock, ARoomSwitchedOffUnderTheHeroLetsTheNextLandingCountAgain)
{
    IceRoom r;
    r.onTop();
    r.wait(1.0f);
    r.block->setActive(false); // the room streams out with the hero on the block
    // He leaves while the block is switched off, so the block cannot count on seeing him go; a
    // leftover of the first landing must not keep the second from starting its count.
    r.off();
    r.wait(1.0f);
    r.block->setActive(true);
    r.wait(0.5f);
    EXPECT_TRUE(r.ice->isChained);
    r.onTop();
    r.wait(3.2f);
    EXPECT_FALSE(r.ice->isChained) << "three seconds after the new landing";
}

// The lever arm at x = 10 rests 2 units over the floor and sinks 2.2 units; the cage at x = 20
// hangs at y = 5 and climbs to y = 7.2 while the hero is on the arm.
struct LeverRoom : test::HeroFixture {
    eng::Object* arm;
    eng::Object* cage;
    // `astralFree`: the key as the world finds it when it loads.
    explicit LeverRoom(int astralFree = 0)
    {
        // Must come before the load: the cage decides at scene start whether it is still there.
        w.prefs().setInt("AstralFree", astralFree);
        // Adds to the world the base fixture has built; its hero and `body` are still used
        // afterwards.
        w.load(R"({"version":1,"objects":[
            {"name":"CageSpot2","position":[20,7.2]},
            {"prefab":"prefabs/astral_cage.json","position":[20,5],"overrides":{"Cage:CageScript.Spot2":"/CageSpot2"}},
            {"prefab":"prefabs/lever_arm.json","position":[10,2],"overrides":{
               "Arm:LevelArmScript.AstralCage":"/AstralCage/Cage","Arm:LevelArmScript.DroppedCage":"/AstralCage/Dropped"}}]})");
        w.step(1);
        arm = w.find("/LevelArm/Arm");
        cage = w.find("/AstralCage/Cage");
    }
    eng::Object* hero() { return w.scene().findWithTag("Player"); }
    void onIt()
    {
        hero()->setPosition(eng::Vec3(10, arm->position().y + 0.52f, 0));
        body->setVelocity({0, 0});
    }
    void off()
    {
        hero()->setPosition(eng::Vec3(0, 0.02f, 0));
        body->setVelocity({0, 0});
    }
    void wait(float seconds) { w.step(int(std::lround(seconds / kDt))); }
    eng::Animator* chains() { return w.find("/AstralCage/Cage/Chains")->getComponent<eng::Animator>(); }
    float armDrop() { return 2 - arm->position().y; }
    float cageRise() { return cage->position().y - 5; }
};

TEST(LeverArm, CarriesTheHeroDownWhileTheCageClimbsWithItsChainsRunning)
{
    LeverRoom r;
    r.onIt();
    r.wait(0.2f);
    ASSERT_TRUE(game::LevelArmScript::PlayerOn);
    EXPECT_EQ(r.hero()->parent(), r.arm) << "the hero rides the arm";
    // The flags run against the cage: Down is set while it climbs, Up while it sinks back.
    EXPECT_TRUE(r.chains()->getBool("Down"));
    EXPECT_FALSE(r.chains()->getBool("Up"));
    r.wait(4.0f);
    EXPECT_NEAR(r.armDrop(), 0.2f * 4.2f, 0.05f) << "the arm sinks at 0.2 units a second";
    EXPECT_NEAR(r.hero()->position().y, r.arm->position().y + 0.5f, 0.1f) << "the hero goes down with it";
    // 0.5 x 4.2 = 2.1 of the 2.2 units, which is 0.1 from its spot, hence the resting chains
    // below.
    EXPECT_NEAR(r.cageRise(), 2.1f, 0.05f) << "the cage climbs at 0.5 units a second";
    EXPECT_FALSE(r.chains()->getBool("Down")) << "within 0.2 of its spot the chains rest";
    EXPECT_FALSE(r.chains()->getBool("Up"));
    // 12.2 s in all; the arm needs 2.2 / 0.2 = 11 s for its way, the cage just 4.4 s.
    r.wait(8.0f);
    EXPECT_NEAR(r.armDrop(), 2.2f, 1e-3) << "stops exactly on its lowered spot";
    EXPECT_NEAR(r.cageRise(), 2.2f, 1e-3);
}

TEST(LeverArm, LeftHalfwayBothDriftBackSlowly)
{
    LeverRoom r;
    r.onIt();
    // In 5 s the arm sinks 1 of its 2.2 units, while the cage, done after 4.4 s, already waits at
    // the top.
    r.wait(5.0f);
    const float halfway = r.armDrop();
    ASSERT_NEAR(halfway, 1.0f, 0.05f);
    r.off();
    r.wait(0.1f);
    EXPECT_FALSE(game::LevelArmScript::PlayerOn);
    EXPECT_EQ(r.hero()->parent(), nullptr) << "the hero is free of the arm";
    EXPECT_TRUE(r.chains()->getBool("Up"));
    r.wait(10.0f);
    EXPECT_NEAR(r.armDrop(), halfway - 0.03f * 10.1f, 0.02f) << "the arm rises at 0.03 units a second";
    EXPECT_NEAR(r.cageRise(), 2.2f - 0.1f * 10.1f, 0.05f) << "the cage sinks back at 0.1";
    EXPECT_TRUE(r.chains()->getBool("Up"));
    // 25.1 s since leaving: the cage needs 22 s for its 2.2 units, whereas the arm has regained
    // only about 0.75 of its 1 unit. The chains therefore follow the cage, not the arm.
    r.wait(15.0f);
    EXPECT_NEAR(r.cageRise(), 0, 1e-3);
    EXPECT_FALSE(r.chains()->getBool("Up")) << "home again: the chains rest";
}

TEST(LeverArm, OnAndOffQuicklyTurnsTheCageBackAtOnce)
{
    LeverRoom r;
    r.onIt();
    r.wait(1.0f);
    r.off();
    r.wait(0.1f);
    // Sampled after 0.1 s, when the leaving has been noticed and the cage is sinking already. A
    // cage that first finished its climb would be about 0.5 higher a second later, not 0.1 lower.
    const float top = r.cageRise();
    r.wait(1.0f);
    EXPECT_NEAR(r.cageRise(), top - 0.1f, 0.01f);
    EXPECT_TRUE(r.chains()->getBool("Up"));
    EXPECT_FALSE(r.chains()->getBool("Down"));
}

TEST(LeverArm, OnceTheCompanionIsFreeTheFullCageIsGoneAndTheArmShowsTheDroppedOne)
{
    for (int astralFree : {0, 1}) {
        SCOPED_TRACE(astralFree);
        LeverRoom r(astralFree);
        EXPECT_EQ(r.w.find("/AstralCage/Cage")->activeSelf(), astralFree == 0) << "at scene start";
        EXPECT_FALSE(r.w.find("/AstralCage/Dropped")->activeSelf())
            << "the run manager shows it, not the cage";
        r.onIt();
        r.wait(0.2f);
        EXPECT_EQ(r.w.find("/AstralCage/Dropped")->activeSelf(), astralFree == 1)
            << "after the first step on the arm";
        // Tells something only for a freed companion; with the key at 0 the expression is false
        // whatever the cage does.
        EXPECT_FALSE(r.w.find("/AstralCage/Cage")->activeSelf() && astralFree == 1);
    }
}

} // namespace
