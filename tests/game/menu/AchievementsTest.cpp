// Earning an achievement, its pop-up, the hat buttons and the hats on the hero.
#include "engine/anim/Animator.h"
#include "engine/assets/SceneManager.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/menu/ButtonUnlock.h"
#include "game/menu/EarnAchievement.h"
#include "game/menu/HatChoose.h"
#include "game/menu/HatInfo.h"
#include "game/menu/ShowAchievement.h"
#include "game/world/ProgressKeys.h"
#include "support/TestWorld.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <set>
#include <string>

namespace {

// Length in seconds of one default step of the test world. seconds() divides by it, so the waits
// below hold only while the two agree.
constexpr float kDt = 0.02f;

// Both hat lists are zero-based, so achievement k belongs to entry k - 1: achievement 7 shows
// "hats/hat7", the entry at index 6. The pop-up box starts inactive, the hero already wears the
// first hat so that a change or a removal can be seen, and the one chooser slot listens to
// "Achievement4".
const char* kScene = R"({"version":1,"objects":[
    {"name":"Popup","components":[{"type":"ShowAchievement","AchBox":"AchBox","HatPic":"AchBox/HatPic:Image",
        "Hats":["hats/hat1","hats/hat2","hats/hat3","hats/hat4","hats/hat5","hats/hat6","hats/hat7","hats/hat8",
                "hats/hat9","hats/hat10"]}],
     "children":[{"name":"AchBox","active":false,"components":[{"type":"Animator","controller":"anims/achievement_box.json"}],
        "children":[{"name":"HatPic","components":[{"type":"Image"}]}]}]},
    {"name":"Hero","components":[{"type":"HatChoose","HatSprite":"Hat:SpriteRenderer",
        "Hat":["hats/hat1","hats/hat2","hats/hat3","hats/hat4","hats/hat5","hats/hat6","hats/hat7","hats/hat8",
               "hats/hat9","hats/hat10"]}],
     "children":[{"name":"Hat","components":[{"type":"SpriteRenderer","sprite":"hats/hat1"}]}]},
    {"name":"Chooser","children":[
        {"name":"Slot","components":[{"type":"ButtonUnlock","AchievementNum":"Achievement4"}],
         "children":[{"name":"Button","components":[{"type":"Button"}],
            "children":[{"name":"HatImage","components":[{"type":"Image"}]}]}]}]}]})";

// Gives each test its own world with the scene loaded and one frame run, so the components have
// started before the test acts. Tests that need a value in the store before the load build a local
// world instead.
struct Achievements : ::testing::Test {
    test::TestWorld w;
    void SetUp() override
    {
        w.load(kScene);
        w.step();
    }
    // Adding 0.5 rounds to the nearest frame, so a quotient that lands just below a whole number
    // doesn't lose one. For example, 5.1 s becomes 255 frames and 0.2 s becomes 10.
    void seconds(double s) { w.step(int(s / kDt + 0.5)); }
    bool boxShown() { return w.find("/Popup/AchBox")->activeSelf(); }
    std::string picture()
    {
        const eng::Sprite* s = w.find("/Popup/AchBox/HatPic")->getComponent<eng::Image>()->sprite.get();
        // An empty name stands for no sprite at all, which lets a test compare against "" instead
        // of handling a null pointer.
        return s ? s->name : "";
    }
    std::string heroHat()
    {
        const eng::Sprite* s = w.find("/Hero/Hat")->getComponent<eng::SpriteRenderer>()->sprite.get();
        return s ? s->name : "";
    }
};

TEST_F(Achievements, EarningShowsThePopupWithTheHatThenStoresTheKeyAndARepeatShowsNothing)
{
    std::vector<std::string> writes;
    // The observer runs while earnAchievement is storing the key, so boxShown() is read at that
    // very moment. This is what checks the order: looking after the call would find both the box
    // and the key, whichever came first.
    w.prefs().setWriteObserver([&](std::string_view k, std::string_view v) {
        writes.push_back(std::string(k) + "=" + std::string(v));
        EXPECT_TRUE(boxShown()) << "the pop-up shows before the key is stored";
    });
    EXPECT_TRUE(game::earnAchievement(w.scene(), 7));
    // The observer refers to the local list, while the world belongs to the fixture and outlives
    // the test body, so it is taken off before the list goes away.
    w.prefs().setWriteObserver({});
    EXPECT_EQ(writes, std::vector<std::string>{"Achievement7=1"});
    EXPECT_EQ(picture(), "hats/hat7");
    w.step();
    EXPECT_TRUE(w.find("/Popup/AchBox")->getComponent<eng::Animator>()->isInState("Show"));
    // With the frame above, this is 5.12 s, just past the five seconds the box stays open.
    seconds(5.1);
    EXPECT_FALSE(boxShown());

    EXPECT_FALSE(game::earnAchievement(w.scene(), 7)) << "already earned";
    EXPECT_FALSE(boxShown());
}

// Here only an exact 1 means earned. A stored 2 still shows the pop-up and is overwritten with 1,
// unlike the hat button, which unlocks for a 3 as well.
TEST_F(Achievements, OnlyAStoredOneCountsAsEarned)
{
    struct Case {
        int stored;
        bool shows;
    };
    for (const Case& c : {Case{0, true}, Case{1, false}, Case{2, true}}) {
        SCOPED_TRACE(c.stored);
        // A new world for each case keeps the box opened by one case from being seen by the next.
        test::TestWorld local;
        local.load(kScene);
        local.step();
        local.prefs().setInt("Achievement2", c.stored);
        EXPECT_EQ(game::earnAchievement(local.scene(), 2), c.shows);
        EXPECT_EQ(local.find("/Popup/AchBox")->activeSelf(), c.shows);
        EXPECT_EQ(local.prefs().getInt("Achievement2"), 1);
    }
}

TEST_F(Achievements, NumbersOutsideOneToTenAreRefused)
{
    // 0 and 11 are the nearest numbers on either side of the ten hats, so an off-by-one in the
    // range check would show here.
    for (int k : {0, 11, -1}) {
        EXPECT_FALSE(game::earnAchievement(w.scene(), k));
        EXPECT_FALSE(boxShown());
    }
}

TEST_F(Achievements, TwoPopupsWithinFiveSecondsShareTheBoxAndTheFirstEndHidesIt)
{
    auto* popup = w.find("/Popup")->getComponent<game::ShowAchievement>();
    // ShowNewItem takes the zero-based index, not the achievement number: 4 puts up "hats/hat5".
    popup->ShowNewItem(0);
    seconds(2);
    popup->ShowNewItem(4);
    EXPECT_EQ(picture(), "hats/hat5");
    // This is 4.9 s after the first pop-up, and the next wait makes it 5.1 s. The second pop-up,
    // opened at 2 s, would last until 7 s on its own, so a hidden box at 5.1 s shows that it did
    // not extend the first one's time.
    seconds(2.9);
    EXPECT_TRUE(boxShown());
    seconds(0.2);
    EXPECT_FALSE(boxShown()) << "5 s after the first pop-up";
}

TEST_F(Achievements, AnOpenPopupStaysOpenWhileThePauseHoldsTime)
{
    w.find("/Popup")->getComponent<game::ShowAchievement>()->ShowNewItem(2);
    seconds(1);
    w.scene().time().setTimeScale(0);
    // The ten paused seconds are twice the life of the box, so a timer that ignored the time scale
    // would have closed it. Only 1 s before and 4.1 s after the pause count, 5.1 s together.
    seconds(10);
    EXPECT_TRUE(boxShown());
    w.scene().time().setTimeScale(1);
    seconds(4.1);
    EXPECT_FALSE(boxShown());
}

TEST_F(Achievements, HatButtonIsAColourfulChoiceOnceEarnedAndABlackSilhouetteBefore)
{
    struct Case {
        const char* name;
        int stored; // -1: absent
        bool unlocked;
    };
    const Case cases[] = {
        {"absent", -1, false}, {"zero", 0, false}, {"earned", 1, true}, {"any other value", 3, true}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld local;
        if (c.stored >= 0)
            local.prefs().setInt("Achievement4", c.stored);
        local.load(kScene);
        local.step();
        auto* button = local.find("/Chooser/Slot/Button")->getComponent<eng::Button>();
        auto* image = local.find("/Chooser/Slot/Button/HatImage")->getComponent<eng::Image>();
        EXPECT_EQ(button->interactable(), c.unlocked);
        const eng::Color expected = c.unlocked ? eng::Color{1, 1, 1, 1} : eng::Color{0, 0, 0, 1};
        EXPECT_EQ(image->color, expected);
    }
}

TEST_F(Achievements, HatEarnedWhileTheChooserIsHiddenShowsWhenItOpensAgain)
{
    eng::Object* chooser = w.find("/Chooser");
    auto* button = w.find("/Chooser/Slot/Button")->getComponent<eng::Button>();
    ASSERT_FALSE(button->interactable());
    chooser->setActive(false);
    game::earnAchievement(w.scene(), 4);
    chooser->setActive(true);
    // No frame runs between switching the chooser on and this check, so the slot has to read the
    // store again as it becomes active, not on a later update.
    EXPECT_TRUE(button->interactable());
}

TEST_F(Achievements, ChoosingPutsHatKOnTheHeroAndClearingTakesItOff)
{
    auto* hats = w.find("/Hero")->getComponent<game::HatChoose>();
    EXPECT_EQ(heroHat(), "hats/hat1");
    // The number in the method name counts from one, so this picks the entry at index 2 of the
    // hero's list. The sprite changes within the call, without a frame in between.
    hats->Achiement3();
    EXPECT_EQ(heroHat(), "hats/hat3");
    hats->Achiement10();
    EXPECT_EQ(heroHat(), "hats/hat10");
    hats->ClearHat();
    EXPECT_EQ(heroHat(), "");
}

// Every scene with the hero starts it bare: a hat is worn only once the player chooses one.
TEST(HatChooser, TheHeroStartsWithoutAHatInEveryScene)
{
    std::vector<std::string> scenes;
    // The scenes are found by searching their text for the hero's prefab, so a new scene with the
    // hero is covered without being listed here.
    for (const auto& f : std::filesystem::directory_iterator(EMBERLEAP_SOURCE_DIR "/assets/scenes")) {
        std::ifstream in(f.path());
        const std::string text((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
        if (text.find("prefabs/hero.json") != std::string::npos)
            scenes.push_back(f.path().stem().string());
    }
    // Without a lower bound, a wrong directory or a renamed prefab would leave the list empty and
    // the loop below would pass without checking a scene.
    EXPECT_GE(scenes.size(), 4u);
    for (const std::string& scene : scenes) {
        SCOPED_TRACE(scene);
        test::TestWorld w;
        std::string error;
        ASSERT_TRUE(w.engine().scenes().loadNow(scene, error)) << error;
        w.step(2);
        const eng::Object* hat = w.find("/Player/Picture/Hat");
        ASSERT_NE(hat, nullptr);
        EXPECT_EQ(hat->getComponent<eng::SpriteRenderer>()->sprite.get(), nullptr);
    }
}

// The pause panel of the test room: only the earned hats are in colour, and they dress the hero.
TEST(HatChooser, PausePanelShowsOnlyTheEarnedHatsInColour)
{
    test::TestWorld w;
    // Two earned hats with locked ones before, between and after them: a slot tied to the wrong
    // achievement number would show up as a mismatch.
    w.prefs().setInt("Achievement3", 1);
    w.prefs().setInt("Achievement6", 1);
    std::string error;
    ASSERT_TRUE(w.engine().scenes().loadNow("testroom", error)) << error;
    w.step(2);
    EXPECT_EQ(w.find("/Player/Picture/Hat")->getComponent<eng::SpriteRenderer>()->sprite.get(), nullptr)
        << "no hat before one is chosen";
    // The click handlers are called directly, so no pointer position or layout is involved. The
    // frame after it lets the opened panel settle before its slots are read.
    w.find("/Canvas/PauseButton")->getComponent<eng::Button>()->onClick.invoke();
    w.step();
    for (int k = 1; k <= 10; ++k) {
        SCOPED_TRACE(k);
        const std::string slot = "/Canvas/PausePanel/HatChooser/HatButton" + std::to_string(k);
        const bool earned = k == 3 || k == 6;
        EXPECT_EQ(w.find(slot)->getComponent<eng::Button>()->interactable(), earned);
        // Red alone is enough to tell the two looks apart: it is 1 in the white tint of an earned
        // hat and 0 in the black silhouette.
        EXPECT_EQ(w.find(slot + "/HatImage")->getComponent<eng::Image>()->color.r, earned ? 1.0f : 0.0f);
    }
    w.find("/Canvas/PausePanel/HatChooser/HatButton6")->getComponent<eng::Button>()->onClick.invoke();
    const eng::Sprite* hat = w.find("/Player/Picture/Hat")->getComponent<eng::SpriteRenderer>()->sprite.get();
    ASSERT_NE(hat, nullptr);
    EXPECT_EQ(hat->name, "hats/hat6");
    w.find("/Canvas/PausePanel/HatChooser/ClearButton")->getComponent<eng::Button>()->onClick.invoke();
    EXPECT_EQ(w.find("/Player/Picture/Hat")->getComponent<eng::SpriteRenderer>()->sprite.get(), nullptr);
}

// The chosen hat is the player's setting: it is worn again after a reload of the scene (a death,
// a reset, a restart), and a new game, which clears only the progress, keeps it.
TEST(HatChooser, TheChosenHatIsKeptInTheSettingsThroughReloadsAndNewGames)
{
    test::TestWorld w;
    w.prefs().setInt("Achievement6", 1);
    std::string error;
    ASSERT_TRUE(w.engine().scenes().loadNow("testroom", error)) << error;
    w.step(2);
    auto hat = [&]() -> std::string {
        const eng::Sprite* s =
            w.find("/Player/Picture/Hat")->getComponent<eng::SpriteRenderer>()->sprite.get();
        return s ? s->name : "";
    };
    w.find("/Player")->getComponent<game::HatChoose>()->Achiement6();
    EXPECT_EQ(w.engine().settings().getInt("Hat"), 6);
    EXPECT_FALSE(w.prefs().hasKey("Hat")) << "not in the progress";

    ASSERT_TRUE(w.engine().scenes().loadNow("testroom", error)) << error;
    w.step(2);
    EXPECT_EQ(hat(), "hats/hat6") << "after a reload";

    w.prefs().deleteAll(); // a new game
    ASSERT_TRUE(w.engine().scenes().loadNow("1", error)) << error;
    w.step(2);
    EXPECT_EQ(hat(), "hats/hat6") << "in the world of a new game";

    w.find("/Player")->getComponent<game::HatChoose>()->ClearHat();
    EXPECT_EQ(w.engine().settings().getInt("Hat"), 0);
    ASSERT_TRUE(w.engine().scenes().loadNow("testroom", error)) << error;
    w.step(2);
    EXPECT_EQ(hat(), "") << "taken off stays off";

    for (int bad : {11, -5}) {
        w.engine().settings().setInt("Hat", bad); // a hand-edited file
        ASSERT_TRUE(w.engine().scenes().loadNow("testroom", error)) << error;
        w.step(2);
        EXPECT_EQ(hat(), "") << bad << " leaves the scene's hat";
    }
}

nlohmann::json achievementTexts()
{
    std::ifstream in(EMBERLEAP_SOURCE_DIR "/assets/text/achievements.json");
    return nlohmann::json::parse(in).at("value");
}

// Every achievement has a name and a how-to in both languages, all different.
TEST(AchievementTexts, TenNamesAndHowTosInBothLanguages)
{
    const nlohmann::json texts = achievementTexts();
    ASSERT_EQ(texts.size(), 10u);
    std::set<std::string> seen;
    for (const auto& t : texts)
        for (const char* field : {"RuName", "EngName", "RuHow", "EngHow"}) {
            const std::string v = t.at(field).get<std::string>();
            EXPECT_FALSE(v.empty()) << field;
            EXPECT_TRUE(seen.insert(v).second) << "twice: " << v;
        }
}

// The world's pop-up names the achievement in the language of the texts, and a later one replaces
// the words of an earlier one.
TEST(AchievementTexts, TheWorldsPopupNamesTheAchievementInEachLanguage)
{
    const nlohmann::json texts = achievementTexts();
    for (const char* lang : {"en", "ru"}) {
        SCOPED_TRACE(lang);
        test::TestWorld w;
        w.engine().platform().setLanguage(lang);
        std::string error;
        ASSERT_TRUE(w.engine().scenes().loadNow("1", error)) << error;
        w.step(2);
        const bool ru = std::string(lang) == "ru";
        for (int k : {5, 10}) {
            ASSERT_TRUE(game::earnAchievement(w.scene(), k));
            w.step();
            const auto& t = texts[size_t(k - 1)];
            EXPECT_EQ(w.find("/Canvas/Achievement/AchBox/Name")->getComponent<eng::Text>()->text,
                      t.at(ru ? "RuName" : "EngName").get<std::string>());
            EXPECT_EQ(w.find("/Canvas/Achievement/AchBox/How")->getComponent<eng::Text>()->text,
                      t.at(ru ? "RuHow" : "EngHow").get<std::string>());
        }
    }
}

// The chooser tells about the hat under the pointer: its achievement's name, marked earned or
// locked, and how it is earned; locked hats, which take no press, are told about too.
TEST(AchievementTexts, TheChooserTellsTheAchievementOfTheHatUnderThePointer)
{
    const nlohmann::json texts = achievementTexts();
    test::TestWorld w;
    w.prefs().setInt("Achievement2", 1);
    std::string error;
    ASSERT_TRUE(w.engine().scenes().loadNow("menu", error)) << error;
    w.step(2);
    auto* ui = w.scene().system<eng::UiSystem>();
    ASSERT_NE(ui, nullptr);
    auto text = [&](const char* child) {
        return w.find(std::string("/Canvas/HatChooser/") + child)->getComponent<eng::Text>()->text;
    };
    for (int k : {2, 7}) {
        SCOPED_TRACE(k);
        eng::Rect r;
        ASSERT_TRUE(ui->screenRectOf(w.find("/Canvas/HatChooser/HatButton" + std::to_string(k)), r));
        w.input().setPointer(r.center());
        w.step();
        const auto& t = texts[size_t(k - 1)];
        const std::string name = t.at("EngName").get<std::string>();
        EXPECT_EQ(text("HatName"), name + (k == 2 ? " - earned" : " - locked"));
        EXPECT_EQ(text("HatHow"), t.at("EngHow").get<std::string>());
    }
    w.input().setPointer({0, 0});
    w.step();
    EXPECT_EQ(text("HatName"), texts[6].at("EngName").get<std::string>() + " - locked")
        << "the last hat pointed at stays told";
}

} // namespace
