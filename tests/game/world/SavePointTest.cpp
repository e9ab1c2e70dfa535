// Saving: where the hero starts, when the save control comes on, what a save stores, and the zones
// that switch the control off.
#include "game/world/SavePoint.h"
#include "engine/platform/AdService.h"
#include "engine/ui/Button.h"
#include "game/ads/ADSmanager.h"
#include "game/player/Collision.h"
#include "game/player/Movement.h"
#include "game/world/ProgressKeys.h"
#include "game/world/SaveDisable.h"
#include "support/TestWorld.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

namespace keys = game::keys;

// A floor with its top at y 0, a ledge with its top at y 2 around x 10 (`ledge` components), the
// hero (body, capsule, probe), the marker, the pause canvas and the run manager's save component.
std::string scene(const std::string& ledge = "")
{
    // `ledge` is spliced into the ledge's component array after its collider, so a non-empty value
    // must begin with a comma. The capsule is 1.2 high with its centre 0.6 up, which puts the
    // hero's position at his feet: y 0 is standing on the floor. The save control starts switched
    // off.
    return R"({"version":1,"objects":[
      {"name":"Floor","layer":"Ground","position":[0,-0.5],"components":[{"type":"BoxCollider","size":[60,1]}]},
      {"name":"Ledge","layer":"Ground","position":[10,1.5],"components":[{"type":"BoxCollider","size":[3,1]})" +
           ledge + R"(]},
      {"name":"Player","tag":"Player","layer":"Player","position":[3,0],"components":[
        {"type":"Body2D","bodyType":"dynamic","freezeRotation":true},
        {"type":"CapsuleCollider","size":[0.8,1.2],"offset":[0,0.6]},
        {"type":"Collision","groundLayer":["Ground"]}]},
      {"name":"Bonfire","tag":"Bonfire","position":[50,50]},
      {"name":"Canvas","tag":"Canvas","components":[{"type":"Canvas"}],"children":[
        {"name":"PausePanel","active":false,"components":[{"type":"UiRect"}],"children":[
          {"name":"MainPanel","components":[{"type":"UiRect"}],"children":[
            {"name":"SavePosButton","components":[{"type":"UiRect"},{"type":"Image"},{"type":"Button","interactable":false}]},
            {"name":"ReturnButton","components":[{"type":"UiRect"},{"type":"Image"},{"type":"Button"}]}]}]}]},
      {"name":"Ads","components":[{"type":"ADSmanager"}]},
      {"name":"LevelManager","components":[
        {"type":"SavePoint","Player":"/Player","savePoint":"/Bonfire","PauseCanvas":"/Canvas","Timer":30}]}]})";
}

// Loads the scene and keeps pointers to the components the tests drive. They hold for the whole
// test because no test here reloads the scene.
struct Room {
    test::TestWorld w;
    game::SavePoint* save = nullptr;
    game::ADSmanager* ads = nullptr;
    game::Collision* coll = nullptr;
    explicit Room(const std::function<void(eng::ProgressStore&)>& before = {}, const std::string& ledge = "")
    {
        // The store must be filled before the load, because the start position and the cooldown
        // are taken from it when the scene starts.
        if (before)
            before(w.prefs());
        w.load(scene(ledge));
        save = w.find("/LevelManager")->getComponent<game::SavePoint>();
        ads = w.find("/Ads")->getComponent<game::ADSmanager>();
        coll = w.find("/Player")->getComponent<game::Collision>();
        // The tests decide when an advert is ready.
        w.scene().service<eng::AdService>()->setListener(nullptr);
    }
    eng::Button* button(const char* name = "SavePosButton")
    {
        return w.find(std::string("/Canvas/PausePanel/MainPanel/") + name)->getComponent<eng::Button>();
    }
    eng::Vec2 at(const char* path) { return eng::Vec2(w.find(path)->position()); }
};

// `saved` goes to posX and posY, `last` to LastX and LastY; the start position is chosen between
// these two pairs.
void storePositions(eng::ProgressStore& s, eng::Vec2 saved, eng::Vec2 last)
{
    game::set(s, keys::posX, saved.x);
    game::set(s, keys::posY, saved.y);
    game::set(s, keys::LastX, last.x);
    game::set(s, keys::LastY, last.y);
}

TEST(SavePoint, HeroStartsAtTheHigherOfSavedAndLastSavedWinsATie)
{
    // `saved` is also where the marker must stand, and `start` where the hero must. In the row
    // "level with" both heights are 5, so x decides which place was taken: 1 is the saved one.
    struct Case {
        const char* name;
        bool stored; // false: the store holds no position at all
        eng::Vec2 saved, last, start;
    } cases[] = {
        {"saved below", true, {1, 2}, {-2, 5}, {-2, 5}},
        {"level with", true, {1, 5}, {-2, 5}, {1, 5}},
        {"saved above", true, {1, 8}, {-2, 5}, {1, 8}},
        {"stored zeros", true, {0, 0}, {0, 0}, {0, 0}},
        // A fresh install or a deleted store: where the scene starts the hero, not (0, 0).
        {"empty store", false, {3, 0}, {3, 0}, {3, 0}},
    };
    for (const Case& c : cases) {
        Room r([&](eng::ProgressStore& s) {
            if (c.stored)
                storePositions(s, c.saved, c.last);
        });
        r.w.step(1);
        // The hero is placed before the frame's physics step, which lets it fall a little.
        EXPECT_NEAR(r.at("/Player").x, c.start.x, 1e-4) << c.name;
        EXPECT_NEAR(r.at("/Player").y, c.start.y, 0.01) << c.name;
        EXPECT_EQ(r.at("/Bonfire"), c.saved) << c.name << ": the marker stands at the saved position";
        EXPECT_EQ(r.w.find("/Player")->position().z, 0.0f);
        EXPECT_FALSE(r.save->CountTime) << c.name << ": no stored cooldown";
        // With the hero on his way down or landed and an advert ready, the control still stays
        // off. It is switched on when a cooldown ends, and none is running here.
        r.ads->ADSisReady = true;
        r.w.step(20);
        EXPECT_FALSE(r.button()->interactable()) << c.name << ": keeps the state the scene gave it";
    }
}

TEST(SavePoint, CooldownEndingInTheAirWaitsForTheLanding)
{
    Room r([](eng::ProgressStore& s) {
        storePositions(s, {0, 0}, {0, 8}); // falls for about 1.3 s
        game::set(s, keys::TimeLeft, 1.0f);
    });
    r.ads->ADSisReady = true;
    r.w.step(1);
    // A stored TimeLeft above zero is enough to start the cooldown at load.
    EXPECT_TRUE(r.save->CountTime);
    r.w.step(55); // 1.1 s: the cooldown is over, the hero still falls
    ASSERT_FALSE(r.coll->onGround);
    EXPECT_LT(r.save->timeleft, 0.0f) << "counts on into negative values";
    EXPECT_FALSE(r.button()->interactable());

    // Frame numbers of the first landing and of the control coming on; -1 means not seen yet. The
    // loop ends once the control is on, or after 100 frames (2 s).
    int landed = -1, on = -1;
    for (int frame = 0; frame < 100 && on < 0; ++frame) {
        r.w.step(1);
        if (landed < 0 && r.coll->onGround)
            landed = frame;
        if (r.button()->interactable())
            on = frame;
    }
    ASSERT_GE(landed, 0);
    EXPECT_GE(on, landed);
    // The control may follow in the landing frame or the one after, but no later.
    EXPECT_LE(on, landed + 1) << "in the first frame that sees the hero on the ground";
    EXPECT_FALSE(r.save->CountTime);
    // The negative count is set back to exactly zero when the control comes on.
    EXPECT_EQ(r.save->timeleft, 0.0f);
}

TEST(SavePoint, ControlNeedsSafeGroundAndAReadyAdvertTogether)
{
    struct Case {
        bool unsafe, ready;
    } cases[] = {{true, true}, {false, false}, {true, false}, {false, true}};
    for (const Case& c : cases) {
        // The half second of cooldown is long over after the 50 frames (1 s) below, so only the
        // two conditions of the row decide.
        Room r([](eng::ProgressStore& s) { game::set(s, keys::TimeLeft, 0.5f); });
        r.ads->ADSisReady = c.ready;
        game::Movement::UnsavePlatform = c.unsafe;
        r.w.step(50);
        ASSERT_TRUE(r.coll->onGround);
        const bool expected = !c.unsafe && c.ready;
        EXPECT_EQ(r.button()->interactable(), expected) << c.unsafe << c.ready;
        // Counting goes on while a condition is missing; that keeps the check alive, so the
        // control can still come on later.
        EXPECT_EQ(r.save->CountTime, !expected);
        // Once the missing condition holds, the control comes on in that frame.
        game::Movement::UnsavePlatform = false;
        r.ads->ADSisReady = true;
        r.w.step(1);
        EXPECT_TRUE(r.button()->interactable()) << c.unsafe << c.ready;
    }
}

TEST(SavePoint, CheckPlayerIsGroundedFollowsEveryCondition)
{
    // The values of `timeleft` sit around the limit: 0 and -3 count as over, 0.1 does not. The
    // last two rows each take away one other condition.
    struct Case {
        float timeleft;
        bool unsafe, ready, on;
    } cases[] = {{0, false, true, true},
                 {-3, false, true, true},
                 {0.1f, false, true, false},
                 {0, true, true, false},
                 {0, false, false, false}};
    for (const Case& c : cases) {
        Room r;
        r.w.step(10);
        ASSERT_TRUE(r.coll->onGround);
        // Starts from the opposite of the expected state, so the method has to write both
        // outcomes: leaving the control alone fails the row.
        r.button()->setInteractable(!c.on);
        r.save->timeleft = c.timeleft;
        game::Movement::UnsavePlatform = c.unsafe;
        r.ads->ADSisReady = c.ready;
        r.save->CheckPlayerIsGrounded();
        EXPECT_EQ(r.button()->interactable(), c.on) << c.timeleft << c.unsafe << c.ready;
        // The flag is static and outlives the room, so it is lowered for the next row and the next
        // test.
        game::Movement::UnsavePlatform = false;
    }
}

TEST(SavePoint, EachSaveStoresThePositionAndRestartsTheCooldown)
{
    Room r;
    r.w.step(10);
    r.button()->setInteractable(true);
    r.ads->ADSisReady = true;
    // References from an earlier load are gone: the save finds hero, marker and control again.
    r.save->Player = nullptr;
    r.save->SaveButton = nullptr;
    // No frame runs between the move and the save, so the save must read the hero's position at
    // the moment of the call.
    r.w.find("/Player")->setPosition({4, 0, 0});
    r.save->savePosition();
    EXPECT_EQ(game::get(r.w.prefs(), keys::Saved), 1);
    EXPECT_EQ(game::get(r.w.prefs(), keys::posX), 4.0f);
    EXPECT_EQ(r.at("/Bonfire"), eng::Vec2(4, 0));
    EXPECT_FALSE(r.button()->interactable());
    // A save uses up the ready advert, so another one is needed before the control can come on
    // again.
    EXPECT_FALSE(r.ads->ADSisReady);
    EXPECT_TRUE(r.save->CountTime);
    // The 30 is the Timer given to the SavePoint component in the scene.
    EXPECT_EQ(r.save->timeleft, 30.0f);

    // Five frames take 0.1 s off the cooldown, so reading 30 again below shows a real restart.
    r.w.step(5);
    r.w.find("/Player")->setPosition({-6, 0.5f, 0});
    r.save->savePosition();
    // Saved is a flag and not a count: it stays 1 after the second save.
    EXPECT_EQ(game::get(r.w.prefs(), keys::Saved), 1);
    EXPECT_EQ(game::get(r.w.prefs(), keys::posX), -6.0f);
    EXPECT_EQ(game::get(r.w.prefs(), keys::posY), 0.5f);
    EXPECT_EQ(r.at("/Bonfire"), eng::Vec2(-6, 0.5f));
    EXPECT_EQ(r.save->timeleft, 30.0f);

    // Moved away first, so that standing at the saved place afterwards is the work of SpawnPlayer.
    r.w.find("/Player")->setPosition({20, 3, 0});
    r.save->SpawnPlayer();
    EXPECT_EQ(r.at("/Player"), eng::Vec2(-6, 0.5f));
}

TEST(SaveDisable, HeroTouchSwitchesBothControlsOffUntilTheSaveLogicTurnsSaveOn)
{
    // With `DisableScript` true the touch must leave both controls as they were; with false it
    // switches both off.
    for (bool disabled : {false, true}) {
        const std::string ledge =
            R"(,{"type":"SaveDisable","SaveButton":"/Canvas/PausePanel/MainPanel/SavePosButton",)"
            R"("ReturnButton":"/Canvas/PausePanel/MainPanel/ReturnButton","DisableScript":)" +
            std::string(disabled ? "true" : "false") + "}";
        Room r(
            [](eng::ProgressStore& s) {
                // The last place is higher than the saved one, so the hero starts 1.5 above the
                // ledge and falls onto it within the 30 frames.
                storePositions(s, {0, 0}, {10, 3.5f});
                game::set(s, keys::TimeLeft, 2.0f);
            },
            ledge);
        // The scene starts this control off, so it is switched on by hand; only then can the touch
        // be seen to switch it off.
        r.button()->setInteractable(true);
        r.w.step(30); // lands on the ledge
        ASSERT_TRUE(r.coll->onGround);
        EXPECT_EQ(r.button()->interactable(), disabled) << disabled;
        EXPECT_EQ(r.button("ReturnButton")->interactable(), disabled) << disabled;

        r.ads->ADSisReady = true;
        // Together with the 30 frames before, this makes 2.2 s. The hero is still standing on the
        // ledge, so resting there does not hold the save control off; the touch acted once, on
        // landing.
        r.w.step(80); // the 2 s cooldown ends with the hero on the ledge
        EXPECT_TRUE(r.button()->interactable()) << "the save logic turns it on again";
        EXPECT_EQ(r.button("ReturnButton")->interactable(), disabled) << "nothing turns return on";
    }
}

} // namespace
