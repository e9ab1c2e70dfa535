// The advert placements over the desktop's simulated service: pause and silence while an advert
// plays, what each ending restores and pays, the sound switches, and the one instance per run.
#include "game/ads/ADSmanager.h"
#include "engine/audio/AudioSystem.h"
#include "engine/runtime/SimulatedAdService.h"
#include "engine/ui/Button.h"
#include "engine/ui/UiSystem.h"
#include "game/player/Collision.h"
#include "game/world/ProgressKeys.h"
#include "game/world/SavePoint.h"
#include "game/world/TimeManager.h"
#include "support/TestWorld.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

namespace keys = game::keys;
using game::ADSmanager;

// Every test here loads this scene through AdvertRoom, presses or feeds the advert component, and
// reads the outcome from the time scale, the mixer levels, the stored progress and the save
// button. The floor is centred at y -0.5 and is 1 high, so its top is y 0. The capsule is 1.2 high
// and centred 0.6 above the player's origin, so a player placed at y 0 stands exactly on it. The
// pause panel starts inactive and its save button starts non-interactable, so a test that finds
// either changed knows that something changed it.
const char* kScene = R"({"version":1,"objects":[
  {"name":"Floor","layer":"Ground","position":[0,-0.5],"components":[{"type":"BoxCollider","size":[60,1]}]},
  {"name":"Player","tag":"Player","layer":"Player","components":[
    {"type":"Body2D","bodyType":"dynamic","freezeRotation":true},
    {"type":"CapsuleCollider","size":[0.8,1.2],"offset":[0,0.6]},
    {"type":"Collision","groundLayer":["Ground"]}]},
  {"name":"Bonfire","tag":"Bonfire"},
  {"name":"Canvas","tag":"Canvas","components":[{"type":"Canvas"}],"children":[
    {"name":"PausePanel","active":false,"components":[{"type":"UiRect"}],"children":[
      {"name":"MainPanel","components":[{"type":"UiRect"}],"children":[
        {"name":"SavePosButton","components":[{"type":"UiRect"},{"type":"Image"},{"type":"Button","interactable":false}]}]}]}]},
  {"name":"TimeManager","components":[{"type":"TimeManager"}]},
  {"name":"LevelManager","components":[{"type":"SavePoint","Player":"/Player","savePoint":"/Bonfire","PauseCanvas":"/Canvas","Timer":30}]},
  {"name":"Adverts","components":[{"type":"ADSmanager","timeMan":"/TimeManager:TimeManager",
    "save":"/LevelManager:SavePoint","sound":"settings/mixer.json","music":"settings/mixer.json"}]}]})";

// One loaded scene with shortcuts to what an advert may touch. Each case builds a fresh room, so
// readiness, stored progress and mixer levels do not carry over from the case before.
struct AdvertRoom {
    test::TestWorld w;
    ADSmanager* ads = nullptr;
    // The callback writes to the progress store before the scene loads, so components that read
    // their switches or timers while starting up already find the values there.
    explicit AdvertRoom(const std::function<void(eng::ProgressStore&)>& before = {})
    {
        if (before)
            before(w.prefs());
        w.load(kScene);
        ads = w.find("/Adverts")->getComponent<ADSmanager>();
    }
    eng::SimulatedAdService& service()
    {
        // The cast is to a reference, so a scene whose advert service is some other type throws
        // std::bad_cast here instead of going on with a wrong pointer.
        return dynamic_cast<eng::SimulatedAdService&>(*w.scene().service<eng::AdService>());
    }
    float level(const char* parameter)
    {
        // Starts at 1, which is neither silence (-80) nor full level (0), so a parameter the mixer
        // does not know cannot pass for an expected level.
        float db = 1;
        w.scene().system<eng::AudioSystem>()->getFloat(parameter, db);
        return db;
    }
    float scale() { return w.scene().time().timeScale(); }
    // Tests the condition before each frame and once more after the last one. A condition that
    // already holds costs no frame, and one that comes true on the final frame still counts;
    // otherwise the result is false after maxFrames steps.
    bool stepUntil(const std::function<bool()>& done, int maxFrames = 1000)
    {
        for (int i = 0; i < maxFrames; ++i) {
            if (done())
                return true;
            w.step(1);
        }
        return done();
    }
    void waitReady()
    {
        // A fatal assertion returns from this helper only. The calling test records the failure
        // but carries on with its next line.
        ASSERT_TRUE(stepUntil([&] { return ads->ADSisReady; }));
    }
    // The state that must hold for as long as an advert is on screen: game time stopped and both
    // mixer parameters at silence.
    void expectPlaying()
    {
        EXPECT_TRUE(service().isShowing());
        EXPECT_EQ(scale(), 0.0f);
        EXPECT_EQ(level("SoundVolume"), -80.0f);
        EXPECT_EQ(level("MusicVolume"), -80.0f);
    }
};

TEST(ADSmanager, AdvertThatIsNotReadyChangesNothing)
{
    AdvertRoom r;
    r.w.step(1);
    // Guards the premise: after a single frame the simulated service must still be loading, or the
    // calls below would really show an advert.
    ASSERT_FALSE(r.service().isReady(ADSmanager::rewardedVideo));
    r.ads->PlayRewardAD();
    r.ads->PlayInterstitialAD();
    r.w.step(5);
    EXPECT_FALSE(r.service().isShowing());
    EXPECT_EQ(r.scale(), 1.0f);
    EXPECT_EQ(r.level("SoundVolume"), 0.0f);
    EXPECT_EQ(r.level("MusicVolume"), 0.0f);
    // Both calls were refused, yet one request is on record: the count goes by requests made, not
    // by adverts shown.
    EXPECT_EQ(r.ads->interstitialRequests, 1);
}

TEST(ADSmanager, OnlyARewardedAdvertWatchedToTheEndSaves)
{
    // The three rows separate the two conditions for a save: the placement must be the rewarded
    // one and the advert must run to its end. Breaking either one alone has to leave the progress
    // untouched.
    struct Case {
        const char* placement;
        bool skip, saves;
    } cases[] = {{ADSmanager::rewardedVideo, false, true},
                 {ADSmanager::rewardedVideo, true, false},
                 {ADSmanager::interstitialAD, false, false}};
    for (const Case& c : cases) {
        AdvertRoom r;
        r.waitReady();
        // Moves the player off the origin so that a stored position can be told from the 0 that
        // posX reads as when nothing was saved.
        r.w.find("/Player")->setPosition({2.5f, 0, 0});
        r.w.step(2);
        // The placements are C strings, so one side is wrapped in std::string to compare the text
        // and not the pointers.
        if (std::string(c.placement) == ADSmanager::rewardedVideo)
            r.ads->PlayRewardAD();
        else
            r.ads->PlayInterstitialAD();
        r.expectPlaying();
        r.w.step(20);
        // Checked again after 20 frames, because pausing and muting must last for the whole advert
        // and not just for the frame that started it.
        r.expectPlaying();
        if (c.skip) {
            std::string error;
            auto* ui = r.w.scene().system<eng::UiSystem>();
            // Press and release together make one click on the skip control, sent through the UI
            // as a player's tap would be, so the service reports the skip by its normal route.
            ASSERT_TRUE(ui->pressPath(eng::SimulatedAdService::kSkipPath, error)) << error;
            ASSERT_TRUE(ui->unpressPath(eng::SimulatedAdService::kSkipPath, error)) << error;
        }
        // The time scale is 0 during the advert, so this wait can end only if the advert's own
        // clock does not follow scaled game time.
        ASSERT_TRUE(r.stepUntil([&] { return !r.service().isShowing(); }));
        EXPECT_EQ(r.scale(), 1.0f) << c.placement;
        EXPECT_EQ(r.level("SoundVolume"), 0.0f);
        EXPECT_EQ(r.level("MusicVolume"), 0.0f);
        EXPECT_EQ(game::get(r.w.prefs(), keys::Saved), c.saves ? 1 : 0) << c.placement << " skip " << c.skip;
        // With a save, posX holds the 2.5 set above. Without one it still reads 0, which shows
        // that no partial save was written.
        EXPECT_EQ(game::get(r.w.prefs(), keys::posX), c.saves ? 2.5f : 0.0f);
        EXPECT_EQ(r.ads->ADSisReady, !c.saves) << "a save uses the advert up";
    }
}

TEST(ADSmanager, SwitchedOffSoundStaysSilentAfterAnAdvert)
{
    // Every combination with at least one switch off. Having both rows with a single switch off
    // catches an ending that restores the two levels together, or that mixes up the parameters.
    struct Case {
        int offSound, offMusic;
    } cases[] = {{1, 0}, {0, 1}, {1, 1}};
    for (const Case& c : cases) {
        AdvertRoom r([&](eng::ProgressStore& s) {
            game::set(s, keys::OffSound, c.offSound);
            game::set(s, keys::OffMusic, c.offMusic);
        });
        r.waitReady();
        r.ads->PlayInterstitialAD();
        ASSERT_TRUE(r.stepUntil([&] { return !r.service().isShowing(); }));
        // A switched-off channel was at -80 before the advert and must stay there, while the other
        // one returns to 0. Restoring a fixed full level would break the first half.
        EXPECT_EQ(r.level("SoundVolume"), c.offSound ? -80.0f : 0.0f) << c.offSound << c.offMusic;
        EXPECT_EQ(r.level("MusicVolume"), c.offMusic ? -80.0f : 0.0f) << c.offSound << c.offMusic;
        EXPECT_EQ(r.scale(), 1.0f);
    }
}

TEST(ADSmanager, OnlyTheRewardedPlacementsReadyNoticeMakesSavingEligible)
{
    struct Case {
        const char* placement;
        bool eligible;
    } cases[] = {{ADSmanager::interstitialAD, false}, {ADSmanager::rewardedVideo, true}};
    for (const Case& c : cases) {
        // Only 0.2 s is left on the save timer. The 30 frames of 0.02 s below make 0.6 s and
        // outlast it, so when the button is still off afterwards, the missing advert is the reason
        // and not the countdown.
        AdvertRoom r([](eng::ProgressStore& s) { game::set(s, keys::TimeLeft, 0.2f); });
        r.service().setListener(nullptr); // only this test's notices
        r.w.step(30);
        auto* button = r.w.find("/Canvas/PausePanel/MainPanel/SavePosButton")->getComponent<eng::Button>();
        EXPECT_FALSE(button->interactable());
        // The notice is handed straight to the component. The frame after it gives the save
        // component time to pass the new state on to the button.
        r.ads->onAdReady(c.placement);
        r.w.step(1);
        EXPECT_EQ(button->interactable(), c.eligible) << c.placement;
        EXPECT_EQ(r.ads->ADSisReady, c.eligible) << c.placement;
        // An error must withdraw readiness that was granted, which the rewarded row shows; in the
        // interstitial row the flag was already false and must stay so.
        r.ads->onAdError("no fill");
        EXPECT_FALSE(r.ads->ADSisReady);
    }
}

TEST(ADSmanager, AnAdvertsEndReturnsToTheStateBeforeIt)
{
    // When the pause panel opens relative to the advert: not at all, before it starts, or while it
    // is playing.
    enum Panel { Closed, OpenBefore, OpenedDuring };
    struct Case {
        const char* name;
        Panel panel;
        eng::AdResult result;
        bool paused; // after the advert
    } cases[] = {
        {"played on, finished", Closed, eng::AdResult::Finished, false},
        {"played on, skipped", Closed, eng::AdResult::Skipped, false},
        {"played on, failed", Closed, eng::AdResult::Failed, false},
        // The save control sits on the pause panel: the game was paused and stays so.
        {"from the pause panel, finished", OpenBefore, eng::AdResult::Finished, true},
        {"from the pause panel, skipped", OpenBefore, eng::AdResult::Skipped, true},
        {"from the pause panel, failed", OpenBefore, eng::AdResult::Failed, true},
        // The app went to the background meanwhile and its pause panel opened.
        {"panel opened during it", OpenedDuring, eng::AdResult::Finished, true},
    };
    for (const Case& c : cases) {
        AdvertRoom r;
        r.waitReady();
        r.service().setListener(nullptr); // the test ends the advert itself
        eng::Object* panel = r.w.find("/Canvas/PausePanel");
        auto* time = r.w.find("/TimeManager")->getComponent<game::TimeManager>();
        // Opening the panel and pausing are two separate calls, and both are needed: the panel
        // state and the pause state are checked independently at the end.
        if (c.panel == OpenBefore) {
            panel->setActive(true); // as the pause button does
            time->DoPause();
        }
        r.ads->PlayRewardAD();
        r.expectPlaying();
        r.w.step(10);
        if (c.panel == OpenedDuring) {
            panel->setActive(true);
            time->DoPause();
        }
        // With the listener removed, the service cannot report an ending of its own, so this call
        // is the only one the component gets. It also lets the test choose a failure, which a
        // normal run to the end would not give.
        r.ads->onAdFinished(ADSmanager::rewardedVideo, c.result);
        r.w.step(1);
        // The time scale is expected to be 0 whenever the panel is open, whichever result came in.
        // An ending that simply set it to 1 would let the game run behind an open pause panel.
        EXPECT_EQ(r.scale(), c.paused ? 0.0f : 1.0f) << c.name;
        EXPECT_EQ(time->isPaused(), c.paused) << c.name;
        // The advert's end must neither close a panel the player opened nor open one that was
        // closed.
        EXPECT_EQ(panel->activeSelf(), c.panel != Closed) << c.name;
        EXPECT_EQ(r.level("SoundVolume"), 0.0f) << c.name << ": the sound comes back either way";
        EXPECT_EQ(r.level("MusicVolume"), 0.0f) << c.name;
    }
}

TEST(ADSmanager, OneInstanceLivesOnAndServesTheNextLoadOfTheScene)
{
    // The test keeps the raw pointer r.ads across the reload. That works because the first
    // instance is the one that survives, and the comparisons below rely on it.
    AdvertRoom r;
    r.w.step(1);
    ASSERT_EQ(ADSmanager::instance.get(), r.ads);

    // A reload: the old scene goes, the persistent instance stays, the new scene's copy removes itself.
    r.w.scene().unloadNonPersistent();
    ASSERT_NE(r.w.find("/Adverts"), nullptr);
    EXPECT_FALSE(r.ads->timeMan) << "the first load's references are gone";
    r.w.load(kScene);
    // The copy from the second load needs a frame in which to notice the existing instance and go
    // away before the instances are counted.
    r.w.step(1);
    EXPECT_EQ(ADSmanager::instance.get(), r.ads);
    std::vector<ADSmanager*> all;
    r.w.scene().findObjectsOfType(all);
    EXPECT_EQ(all.size(), 1u);
    // The discarded copy must not take the listener with it, or the surviving instance would get
    // no more notices from the service.
    EXPECT_EQ(r.service().listener(), r.ads);

    r.waitReady();
    // A position not used before the reload, so the value read back below can only come from a
    // save made by the newly loaded scene.
    r.w.find("/Player")->setPosition({-1.5f, 0, 0});
    r.ads->PlayRewardAD();
    EXPECT_EQ(r.scale(), 0.0f) << "the new load's time manager pauses";
    ASSERT_TRUE(r.stepUntil([&] { return !r.service().isShowing(); }));
    EXPECT_EQ(r.scale(), 1.0f);
    EXPECT_EQ(game::get(r.w.prefs(), keys::posX), -1.5f) << "the new load's save component saves";

    // From here on r.ads dangles, so the remaining checks go through the service and the static
    // instance handle instead.
    r.w.scene().destroyImmediate(&r.ads->object());
    EXPECT_EQ(r.service().listener(), nullptr) << "a destroyed instance stops listening";
    EXPECT_FALSE(ADSmanager::instance);
}

} // namespace
