// The ghost in step with the run clock (also after a pause), a damaged ghost file, the charge pips,
// and an assisted run that never replaces the best.
#include "engine/core/Object.h"
#include "engine/core/Time.h"
#include "engine/render/SpriteRenderer.h"
#include "engine/ui/Text.h"
#include "game/player/Movement.h"
#include "game/run/ChargePips.h"
#include "game/run/GhostRecorder.h"
#include "game/run/GhostRunner.h"
#include "game/run/RunEnd.h"
#include "game/world/ProgressKeys.h"
#include "game/world/TimeManager.h"
#include "game/world/TimerCountdown.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace {

// The tests count time in these steps: 50 of them are one second.
constexpr float kDt = 0.02f;

// Emptied before use, since some tests check that a file was not written, and a leftover would
// upset them.
std::filesystem::path freshFolder(const char* name)
{
    auto dir = std::filesystem::temp_directory_path() /
               ("emberleap-runaids-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

// The best climb: the hero rose one unit a second along x = 2.
void writeBestClimb(const std::filesystem::path& folder)
{
    // Poses run from 0 to 60 s, so the ghost's height equals the clock in seconds: at 0:11 it is
    // at y = 11. The tests can compare y() with clock() directly.
    game::GhostTrack t;
    uint16_t s = 0;
    t.spriteIndex("hero/stand_0", s);
    for (int i = 0; i <= 600; ++i)
        t.record(float(i) * 0.1f, eng::Vec2(2.0f, float(i) * 0.1f), s, false);
    std::string error;
    // ASSERT_TRUE returns from this helper only; the test that called it goes on, though it is
    // marked as failed.
    ASSERT_TRUE(game::writeGhostFile(folder / game::GhostRecorder::kBestFile, t, error)) << error;
}

// Just the clock, the pause and the ghost. No hero is placed, as these tests only follow a climb
// already on file.
const char* kGhostScene = R"({"version": 1, "objects": [
  {"name": "LevelManager", "components": [{"type": "TimerCountdown"}]},
  {"name": "TimeManager", "components": [{"type": "TimeManager"}]},
  {"prefab": "prefabs/ghost.json"}
]})";

// A loaded world with the ghost. The folder with the best climb is opened and the clock value
// stored before the scene loads, so a test has to write its ghost file before it makes one of
// these.
struct GhostWorld {
    test::TestWorld w;
    explicit GhostWorld(const std::filesystem::path& folder)
    {
        w.prefs().open(folder);
        game::set(w.prefs(), game::keys::TimerSeconds, 10.0f); // a run in progress at 0:10
        w.load(kGhostScene);
    }
    game::GhostRunner& runner() { return *w.find("/Ghost")->getComponent<game::GhostRunner>(); }
    eng::SpriteRenderer& picture() { return *w.find("/Ghost")->getComponent<eng::SpriteRenderer>(); }
    float y() { return w.find("/Ghost")->position().y; }
    // Minutes and seconds are static, so they are shared by all worlds in the process and outlive
    // each of them.
    float clock() { return game::TimerCountdown::minutes * 60 + game::TimerCountdown::seconds; }
};

TEST(Ghost, RunsInStepWithTheClockAndHidesWhilePaused)
{
    const auto folder = freshFolder("step");
    writeBestClimb(folder);
    GhostWorld g(folder);
    g.w.step(50, kDt); // one second of play: the clock reads about 0:11
    ASSERT_TRUE(g.runner().hasGhost());
    EXPECT_TRUE(g.picture().enabled());
    // The ghost rises one unit a second, so a tolerance of 0.1 allows it to be 0.1 s, one pose,
    // out of step.
    EXPECT_NEAR(g.y(), g.clock() * 1.0f, 0.1f);
    EXPECT_FLOAT_EQ(g.w.find("/Ghost")->position().x, 2.0f);

    auto* time = g.w.find("/TimeManager")->getComponent<game::TimeManager>();
    time->DoPause();
    // Kept for two checks: the clock must stand at this value through the pause, and must be only
    // 0.5 s further after the 25 steps that follow it.
    const float pausedAt = g.clock();
    g.w.step(100, kDt); // two seconds of real time in the pause
    EXPECT_FALSE(g.picture().enabled()) << "hidden while paused";
    EXPECT_FLOAT_EQ(g.clock(), pausedAt);
    time->UnPause();
    g.w.step(25, kDt);
    EXPECT_TRUE(g.picture().enabled());
    // Still in step: the pause moved neither the clock nor the ghost on.
    EXPECT_NEAR(g.y(), g.clock(), 0.1f);
    EXPECT_NEAR(g.clock(), pausedAt + 0.5f, 0.05f);

    g.runner().GhostRun = false;
    g.w.step();
    EXPECT_FALSE(g.picture().enabled()) << "switched off";
}

TEST(Ghost, ADamagedFileIsReportedAndIgnoredWithoutTouchingTheProgress)
{
    const auto folder = freshFolder("damaged");
    writeBestClimb(folder);
    // Opened for reading and writing so that the file is not truncated: one byte is replaced and
    // the length stays the same.
    std::fstream f(folder / game::GhostRecorder::kBestFile, std::ios::in | std::ios::out | std::ios::binary);
    f.seekp(40);
    f.put('\x7f');
    // Closed before the world is made, so that the changed byte is on disk when the ghost is
    // loaded.
    f.close();
    GhostWorld g(folder);
    // Flushes first, so that a change still held in memory would also show up in the comparison.
    auto progressFile = [&] {
        g.w.prefs().flush();
        std::ifstream in(folder / "progress.json", std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    };
    const std::string before = progressFile();
    // Capturing starts after the scene is loaded, so the message has to come during these ten
    // steps, and exactly once in all of them.
    testing::internal::CaptureStderr();
    g.w.step(10, kDt);
    const std::string said = testing::internal::GetCapturedStderr();
    EXPECT_FALSE(g.runner().hasGhost());
    EXPECT_FALSE(g.picture().enabled());
    EXPECT_NE(said.find("damaged ghost file"), std::string::npos) << said;
    EXPECT_EQ(std::count(said.begin(), said.end(), '\n'), 1) << said;
    EXPECT_EQ(progressFile(), before);
    EXPECT_TRUE(std::filesystem::exists(folder / game::GhostRecorder::kBestFile)) << "left for the player";
}

// The hero prefab brings its charge pips along as a child, and the recorder found in this scene
// tracks the hero.
const char* kHeroScene = R"({"version": 1, "objects": [
  {"name": "LevelManager", "components": [{"type": "TimerCountdown"}]},
  {"prefab": "prefabs/hero.json"},
  {"prefab": "prefabs/ghost.json"}
]})";

TEST(ChargePips, LightOneByOneWithTheLevelsOfTheJumpTable)
{
    test::TestWorld w;
    w.load(kHeroScene);
    auto* pips = w.find("/Player/ChargePips")->getComponent<game::ChargePips>();
    struct Case {
        float jumpForce;
        int lit;
    };
    // A pip lights when the jump force reaches its next level, and forces in between add nothing:
    // 11 and 15 both light one, 17 lights two and 35 all five.
    for (const Case& c : {Case{5, 0}, Case{9, 0}, Case{11, 1}, Case{15, 1}, Case{17, 2}, Case{23, 3},
                          Case{29, 4}, Case{35, 5}})
        EXPECT_EQ(pips->litCount(c.jumpForce), c.lit) << c.jumpForce;

    auto* move = w.find("/Player")->getComponent<game::Movement>();
    auto* first = w.find("/Player/ChargePips/Pip0")->getComponent<eng::SpriteRenderer>();
    // Written directly, in place of a charge built up through input.
    move->Sit = true;
    move->jumpForce = 17;
    w.step();
    EXPECT_FALSE(first->enabled()) << "off by default";
    // Charging alone does not mark the run as assisted while the pips are switched off.
    EXPECT_EQ(w.prefs().getInt("Assisted"), 0);
    pips->ShowPips = true;
    // Set again, so that the check does not depend on what the step before left in these fields.
    move->Sit = true;
    move->jumpForce = 17;
    w.step();
    w.step();
    EXPECT_EQ(w.prefs().getInt("Assisted"), 1) << "played with the aid";
}

// Two runs prepared alike except for the Assisted key, so the different outcome can only come from
// that key.
TEST(AssistedRun, NeverReplacesTheBest)
{
    const auto folder = freshFolder("assisted");
    test::TestWorld w;
    w.prefs().open(folder);
    game::set(w.prefs(), game::keys::TimerSeconds, 5.0f);
    w.load(kHeroScene);
    // Without these 0.4 s there would be no track to save, and the missing best file below would
    // prove nothing. The split stored next serves the same purpose for BestSplit_0.
    w.step(20, kDt); // the ghost records the hero standing
    w.prefs().setFloat("Split_0", 0.0f);
    w.prefs().setInt("Assisted", 1);
    EXPECT_FALSE(game::endRun(w.scene(), true)) << "an assisted run does not take the best time";
    EXPECT_FALSE(w.prefs().hasKey("BestEnd"));
    EXPECT_FALSE(w.prefs().hasKey("BestSplit_0"));
    EXPECT_FALSE(std::filesystem::exists(folder / game::GhostRecorder::kBestFile));

    // The same run unassisted becomes the best: its splits and its ghost.
    test::TestWorld clean;
    // A folder of its own, so that nothing from the assisted run can be taken for a result of this
    // one.
    clean.prefs().open(freshFolder("clean"));
    game::set(clean.prefs(), game::keys::TimerSeconds, 5.0f);
    clean.load(kHeroScene);
    clean.step(20, kDt);
    clean.prefs().setFloat("Split_0", 0.0f);
    EXPECT_TRUE(game::endRun(clean.scene(), true));
    EXPECT_TRUE(clean.prefs().hasKey("BestEnd"));
    EXPECT_TRUE(clean.prefs().hasKey("BestSplit_0"));
    EXPECT_TRUE(std::filesystem::exists(clean.prefs().folder() / game::GhostRecorder::kBestFile));
}

TEST(Ghost, TheClimbInProgressIsOneTrackAcrossAReload)
{
    const auto folder = freshFolder("reload");
    // Declared outside the block because the first world, and its track with it, is gone when the
    // count is needed.
    size_t before = 0;
    {
        test::TestWorld w;
        w.prefs().open(folder);
        game::set(w.prefs(), game::keys::TimerSeconds, 5.0f);
        w.load(kHeroScene);
        w.step(50, kDt); // to about 0:06
        before = w.scene().findObjectOfType<game::GhostRecorder>()->track().poses.size();
        // The clock goes from 5 s to about 6 s. At 0.1 s a pose that makes 61 poses from 0:00 on;
        // asking for 60 leaves one for rounding.
        EXPECT_GE(before, 60u) << "poses from 0:00, the first one filling the time before the load";
        // The next world continues from the stored clock, so the current value has to be saved.
        // The seconds alone are enough, as the run is still under a minute.
        game::set(w.prefs(), game::keys::TimerSeconds, game::TimerCountdown::seconds);
        w.prefs().flush();
    } // the world unloads: the track is kept beside the progress
    test::TestWorld again;
    again.prefs().open(folder);
    again.load(kHeroScene);
    // 25 steps are 0.5 s, about five more poses; the check asks for four, to allow for rounding.
    again.step(25, kDt);
    const game::GhostTrack& t = again.scene().findObjectOfType<game::GhostRecorder>()->track();
    EXPECT_GE(t.poses.size(), before + 4) << "the same track, going on";

    // A new run (the clock back at 0:00) starts a new track.
    game::set(again.prefs(), game::keys::TimerSeconds, 0.0f);
    // The next world opens the same folder and reads the store from disk, so the zeroed clock must
    // be written out first.
    again.prefs().flush();
    test::TestWorld fresh;
    fresh.prefs().open(folder);
    fresh.load(kHeroScene);
    fresh.step(5, kDt);
    // 0.1 s of play gives poses at 0.0 and 0.1 at most, while a continued track would have more
    // than 60.
    EXPECT_LE(fresh.scene().findObjectOfType<game::GhostRecorder>()->track().poses.size(), 2u);
}

// The Final object starts inactive, so the test can set the clock before the statistics come to
// life.
const char* kFinalScene = R"({"version": 1, "objects": [
  {"prefab": "prefabs/audio_manager.json", "name": "AudioManager"},
  {"name": "Time", "components": [{"type": "Text"}]},
  {"name": "Record", "components": [{"type": "Text"}]},
  {"name": "Assisted", "components": [{"type": "Text"}]},
  {"name": "Final", "active": false, "components": [
    {"type": "FinalStats", "Sounds": "/AudioManager", "TextTime": "/Time:Text", "RecordTime": "/Record:Text"},
    {"type": "RunSummary", "AssistedText": "/Assisted:Text", "AssistedEng": "Assisted run"}]}
]})";

TEST(AssistedRun, IsMarkedOnTheFinalStatisticsAndKeepsTheBestTime)
{
    struct Case {
        int assisted;
        float recordMinAfter;
        const char* mark;
    };
    // The run of 1:05 beats the record of 9:30 in both cases, so only the flag decides: the
    // assisted run leaves the 9 minutes, the other replaces them with 1.
    for (const Case& c : {Case{1, 9, "Assisted run"}, Case{0, 1, ""}}) {
        test::TestWorld w;
        game::set(w.prefs(), game::keys::RecordMin, 9.0f);
        game::set(w.prefs(), game::keys::RecordSec, 30.0f);
        w.prefs().setInt("Assisted", c.assisted);
        w.load(kFinalScene);
        // Static values may be left over from an earlier world, so both are set here, after the
        // load and before Final is switched on.
        game::TimerCountdown::minutes = 1;
        game::TimerCountdown::seconds = 5;
        w.find("/Final")->setActive(true);
        w.step();
        EXPECT_FLOAT_EQ(game::get(w.prefs(), game::keys::RecordMin), c.recordMinAfter) << c.assisted;
        // The unassisted case expects an empty text, so the mark must not appear on every run.
        EXPECT_EQ(w.find("/Assisted")->getComponent<eng::Text>()->text, c.mark);
    }
}

} // namespace
