// Splits: the run clock at the first entry of each room, per zone against the best run, kept across
// a reload and, for the best run, across a new game.
#include "game/run/RunSplits.h"
#include "engine/ui/Text.h"
#include "game/run/RunRecord.h"
#include "game/run/SplitsView.h"
#include "game/world/ProgressKeys.h"
#include "game/world/RunBundles.h"
#include "game/world/TimerCountdown.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Three rooms, one zone each; the test moves the hero by switching the rooms' boundary objects.
const char* kScene = R"({"version": 1, "objects": [
  {"name": "Rooms", "children": [
    {"name": "B0", "active": false}, {"name": "B1", "active": false}, {"name": "B2", "active": false},
    {"name": "P0"}, {"name": "P1"}, {"name": "P2"}, {"name": "G0"}, {"name": "G1"}, {"name": "G2"}]},
  {"name": "LevelManager", "components": [{"type": "LevelManager", "Boundarys": ["/Rooms/B0", "/Rooms/B1", "/Rooms/B2"],
    "GridPlatforms": ["/Rooms/P0", "/Rooms/P1", "/Rooms/P2"], "GridBackgrounds": ["/Rooms/G0", "/Rooms/G1", "/Rooms/G2"]}]},
  {"name": "RunSplits", "components": [{"type": "RunSplits", "Zones": [
    {"name": "Low", "nameRu": "Низ", "firstRoom": 0, "lastRoom": 0},
    {"name": "Middle", "firstRoom": 1, "lastRoom": 1},
    {"name": "Top", "firstRoom": 2, "lastRoom": 2}]}]},
  {"name": "Canvas", "components": [{"type": "Canvas"}], "children": [
    {"name": "Panel", "active": false, "components": [
      {"type": "SplitsView", "Rows": ["R0:Text", "R1:Text", "R2:Text"], "ahead": "#00ff00", "behind": "#ff0000", "plain": "#ffffff"}],
     "children": [
      {"name": "R0", "components": [{"type": "Text"}]},
      {"name": "R1", "components": [{"type": "Text"}]},
      {"name": "R2", "components": [{"type": "Text"}]}]}]}
]})";

struct Splits {
    test::TestWorld w;
    explicit Splits(bool load = true)
    {
        if (load)
            w.load(kScene);
    }
    void enter(int room, float clock)
    {
        for (int i = 0; i < 3; ++i)
            w.find("/Rooms/B" + std::to_string(i))->setActive(i == room);
        game::TimerCountdown::minutes = float(int(clock / 60));
        game::TimerCountdown::seconds = clock - game::TimerCountdown::minutes * 60;
        w.step();
    }
    game::RunSplits& splits() { return *w.find("/RunSplits")->getComponent<game::RunSplits>(); }
    eng::Text& row(int i)
    {
        return *w.find("/Canvas/Panel/R" + std::to_string(i))->getComponent<eng::Text>();
    }
};

TEST(RunSplits, TheFirstEntryOfEachRoomIsKept)
{
    Splits s;
    s.enter(0, 0.0f);
    s.enter(1, 65.5f);
    s.enter(0, 70.0f); // a fall back
    s.enter(1, 90.0f); // and the climb again
    EXPECT_EQ(s.splits().currentRoom(), 1);
    EXPECT_FLOAT_EQ(s.splits().roomSplit(0), 0.0f);
    EXPECT_FLOAT_EQ(s.splits().roomSplit(1), 65.5f);
    EXPECT_LT(s.splits().roomSplit(2), 0.0f) << "never entered";
    EXPECT_FLOAT_EQ(s.w.prefs().getFloat("Split_1"), 65.5f) << "kept in the store, with the run";
}

TEST(RunSplits, ZonesShowThisRunAgainstTheBestInGreenAndRed)
{
    Splits s(false);
    // The best run reached room 1 at 1:00, room 2 at 2:00 and finished at 3:00.
    s.w.prefs().setFloat("BestSplit_0", 0);
    s.w.prefs().setFloat("BestSplit_1", 60);
    s.w.prefs().setFloat("BestSplit_2", 120);
    s.w.prefs().setFloat("BestEnd", 180);
    game::set(s.w.prefs(), game::keys::TimerSeconds, 1.0f); // a run in progress
    s.w.load(kScene);
    s.enter(0, 1.0f);
    s.enter(1, 55.0f);  // 5 s ahead
    s.enter(2, 130.0f); // 10 s behind
    s.w.find("/Canvas/Panel")->setActive(true);
    s.w.step();
    EXPECT_EQ(s.row(0).text, "Low   0:55.0   -0:05.0");
    EXPECT_EQ(s.row(0).color, (eng::Color{0, 1, 0, 1}));
    EXPECT_EQ(s.row(1).text, "Middle   2:10.0   +0:10.0");
    EXPECT_EQ(s.row(1).color, (eng::Color{1, 0, 0, 1}));
    EXPECT_EQ(s.row(2).text, "Top   --:--   (3:00.0)") << "not finished: the best run's time, plain";
    EXPECT_EQ(s.row(2).color, (eng::Color{1, 1, 1, 1}));
}

// The shipped panel shows each zone's name, time and difference in columns of their own, the time
// and difference right-aligned so their digits line up from row to row.
TEST(RunSplits, TheShippedPanelShowsNameTimeAndDifferenceInColumns)
{
    Splits s(false);
    s.w.prefs().setFloat("BestSplit_0", 0);
    s.w.prefs().setFloat("BestSplit_1", 60);
    s.w.prefs().setFloat("BestSplit_2", 120);
    s.w.prefs().setFloat("BestEnd", 180);
    game::set(s.w.prefs(), game::keys::TimerSeconds, 1.0f);
    std::string scene = kScene;
    const std::string panel = R"({"name": "Panel", "active": false)";
    scene.replace(scene.find(panel), scene.find("]}]}]}", scene.find(panel)) + 6 - scene.find(panel),
                  R"({"prefab": "prefabs/splits_panel.json", "name": "Panel", "active": false}]})");
    s.w.load(scene);
    s.enter(0, 1.0f);
    s.enter(1, 55.0f);
    s.enter(2, 130.0f);
    s.w.find("/Canvas/Panel")->setActive(true);
    s.w.step();
    auto text = [&](const std::string& child) -> eng::Text& {
        return *s.w.find("/Canvas/Panel/" + child)->getComponent<eng::Text>();
    };
    struct Row {
        const char* name;
        const char* time;
        const char* difference;
    } rows[] = {{"Low", "0:55.0", "-0:05.0"}, {"Middle", "2:10.0", "+0:10.0"}, {"Top", "--:--", "(3:00.0)"}};
    for (int i = 0; i < 3; ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(text("Row" + std::to_string(i)).text, rows[i].name);
        EXPECT_EQ(text("Time" + std::to_string(i)).text, rows[i].time);
        EXPECT_EQ(text("Diff" + std::to_string(i)).text, rows[i].difference);
        EXPECT_EQ(text("Time" + std::to_string(i)).alignment, text("Diff" + std::to_string(i)).alignment);
    }
    const eng::Color green = s.w.find("/Canvas/Panel")->getComponent<game::SplitsView>()->ahead;
    EXPECT_EQ(text("Diff0").color, green) << "ahead, in the panel's green";
    EXPECT_EQ(text("Row0").color, text("Row2").color) << "the names stay plain";
    EXPECT_EQ(text("Time3").text, "") << "a row the zones do not fill stays empty";
}

TEST(RunSplits, ZoneSplitWithoutABestRunIsPlain)
{
    Splits s;
    s.enter(0, 0.0f);
    s.enter(1, 42.0f);
    s.w.find("/Canvas/Panel")->setActive(true);
    s.w.step();
    EXPECT_EQ(s.row(0).text, "Low   0:42.0");
    EXPECT_EQ(s.row(0).color, (eng::Color{1, 1, 1, 1}));
    const game::RunSplits::ZoneSplit last = s.splits().zoneSplit(2, 200.0f);
    EXPECT_FLOAT_EQ(last.run, 200.0f) << "the last zone ends at the finish";
    EXPECT_LT(last.best, 0.0f);
}

TEST(RunSplits, TimesAreShownInTenths)
{
    struct Case {
        float seconds;
        const char* shown;
    };
    for (const Case& c : {Case{0, "0:00.0"}, Case{59.96f, "1:00.0"}, Case{61.04f, "1:01.0"},
                          Case{3725.5f, "62:05.5"}, Case{-3.25f, "-0:03.3"}})
        EXPECT_EQ(game::SplitsView::formatTime(c.seconds), c.shown) << c.seconds;
    EXPECT_EQ(game::SplitsView::formatDifference(0.0f), "+0:00.0");
    EXPECT_EQ(game::SplitsView::formatDifference(-1.5f), "-0:01.5");
}

TEST(RunSplits, TheRunsSplitsSurviveAReloadAndANewRunStartsWithout)
{
    Splits s;
    s.enter(0, 0.0f);
    s.enter(1, 30.0f);
    // A reload with the clock stored (a restart, Continue, the reset after a death) keeps them.
    game::set(s.w.prefs(), game::keys::TimerSeconds, 31.0f);
    Splits again(false);
    again.w.prefs().restore(s.w.prefs().snapshot());
    again.w.load(kScene);
    again.w.step();
    EXPECT_FLOAT_EQ(again.splits().roomSplit(1), 30.0f);
    // "Back to the start" zeroes the clock: the next load is a new run.
    game::writeResetAndBackToBeginning(again.w.prefs());
    Splits fresh(false);
    fresh.w.prefs().restore(again.w.prefs().snapshot());
    fresh.w.load(kScene);
    fresh.enter(0, 0.0f);
    EXPECT_LT(fresh.splits().roomSplit(1), 0.0f);
    EXPECT_FLOAT_EQ(fresh.splits().roomSplit(0), 0.0f);
}

TEST(RunSplits, TheBestSplitsGoWithTheBestTime)
{
    test::TestWorld w;
    eng::ProgressStore& p = w.prefs();
    p.setFloat("Split_0", 0);
    p.setFloat("Split_2", 50);
    game::keepRunAsBest(p, 75.0f);
    EXPECT_FLOAT_EQ(p.getFloat("BestSplit_2"), 50.0f);
    EXPECT_FLOAT_EQ(p.getFloat("BestEnd"), 75.0f);
    EXPECT_FALSE(p.hasKey("BestSplit_1")) << "a room the run never entered";
    game::set(p, game::keys::RecordMin, 1.0f);
    game::set(p, game::keys::RecordSec, 15.0f);
    // A new game keeps the best time, and the best splits with it; this run's splits go.
    game::writeNewGame(p);
    EXPECT_FLOAT_EQ(p.getFloat("BestSplit_2"), 50.0f);
    EXPECT_FLOAT_EQ(p.getFloat("BestEnd"), 75.0f);
    EXPECT_FALSE(p.hasKey("Split_2"));
    EXPECT_FLOAT_EQ(game::get(p, game::keys::RecordSec), 15.0f);
    // Deleting everything deletes the best time and its splits.
    game::writeDeleteAllProgress(p);
    EXPECT_FALSE(p.hasKey("BestSplit_2"));
    EXPECT_FALSE(p.hasKey("BestEnd"));
}

} // namespace
