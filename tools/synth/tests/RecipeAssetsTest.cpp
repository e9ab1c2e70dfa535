// Every recipe the game ships: present, valid, audible, within its length limits, deterministic and,
// when it loops, seamless at the loop point.
#include "RecipeParser.h"
#include "Renderer.h"
#include "SignalMeasures.h"
#include "WavFile.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <map>
#include <string>
#include <vector>

namespace synth {
namespace {

namespace fs = std::filesystem;
using test::crossingsPerSecond;
using test::peakOf;
using test::rmsOf;
using test::stepQuantile;

// Recipes come from the source tree, so the tests check the files as they are edited.
const fs::path kAssets = fs::path(EMBERLEAP_SOURCE_DIR) / "assets";

// A recipe file, known by its folder and its name without the extension.
struct Asset {
    std::string folder; // "sounds" or "music"
    std::string name;

    fs::path path() const { return kAssets / folder / (name + ".json"); }
};

std::vector<Asset> allRecipes()
{
    std::vector<Asset> assets;
    for (const char* folder : {"sounds", "music"}) {
        // Looks only at the folder itself, not at subfolders, and throws if the folder is missing.
        for (const auto& entry : fs::directory_iterator(kAssets / folder)) {
            if (entry.path().extension() == ".json") {
                assets.push_back({folder, entry.path().stem().string()});
            }
        }
    }
    // Directory order is unspecified; sorting makes the tests visit recipes in the same order on
    // each run.
    std::sort(assets.begin(), assets.end(),
              [](const Asset& a, const Asset& b) { return a.path() < b.path(); });
    return assets;
}

// Rendered once and shared: the checks below only read the samples.
const std::map<std::string, std::vector<float>>& renderedClips()
{
    // Built on the first call. If a recipe fails to load, the exception ends the calling test and
    // the next call tries again from the start.
    static const std::map<std::string, std::vector<float>> clips = [] {
        std::map<std::string, std::vector<float>> rendered;
        for (const Asset& asset : allRecipes()) {
            // The key is the bare name, so a sound and a tune must not share one: the later would
            // replace the earlier.
            rendered[asset.name] = renderRecipe(loadRecipe(asset.path().string()));
        }
        return rendered;
    }();
    return clips;
}

const std::vector<float>& clipOf(const std::string& name)
{
    const auto it = renderedClips().find(name);
    // EXPECT rather than ASSERT, because ASSERT returns without a value and cannot be used in a
    // function that returns one.
    EXPECT_NE(it, renderedClips().end()) << name;
    // Static, so the reference handed back for an unknown name stays valid after the return.
    static const std::vector<float> kNone;
    return it == renderedClips().end() ? kNone : it->second;
}

double secondsOf(const std::vector<float>& samples)
{
    return static_cast<double>(samples.size()) / kSampleRate;
}

TEST(RecipeAssets, EveryNameTheGamePlaysHasARecipeOfTheRightKind)
{
    struct Case {
        const char* folder;
        std::vector<const char*> names;
    };
    // Names are spelled out here rather than read from the folders, so a deleted or renamed recipe
    // is caught. A new name has to be added by hand.
    const std::vector<Case> cases = {
        {"sounds",
         {"BatExplode", "BrokeRobotHand0", "BrokeRobotHand1", "BrokeTree", "BulletHit", "ButtonSound",
          "CVExplodion", "CVExplodionEnd", "CVGlassBroke", "CVJump", "CVStickFly", "CVStickFlyEnd",
          "CatCharge", "CatDeath", "CatFlyAway", "CatLaser", "CatPowerUp", "CatPrePowerUp", "CatShoot",
          "CatTeleport", "ChainsDown", "ChainsUp", "Charge", "Coin", "CrossHairIdle", "CrossHairShoot",
          "CrossHairWaiting", "CrowFly", "Explode", "HitEnemy", "HurtLanding", "Jump", "Landing", "LevelName",
          "OrcAttack", "OrcWalk", "PawAttack", "PawAwake", "PawFall", "SlimeExplode", "Walk", "WallHit",
          "WordSound", "WordSound2", "Button", "StartButton",
          // Clips of components that play through sources of their own.
          "BatFly", "BatShoot", "SlimeSwallow", "SheepPanic", "Footstep", "Waterfall", "Wave", "HammerHit"}},
        {"music",
         {"Level1", "Level2", "Level3", "Level4", "Level5", "Level6", "Taker", "NoMusic", "Boss", "Dead",
          "MainMenu"}},
    };
    for (const Case& c : cases) {
        for (const char* name : c.names) {
            const fs::path path = kAssets / c.folder / (std::string(name) + ".json");
            // Stops the test at a missing file, naming its path, before loadRecipe would throw on
            // it.
            ASSERT_TRUE(fs::exists(path)) << path;
            const Recipe recipe = loadRecipe(path.string());
            // Comparing two booleans checks both directions: a tune among the sounds fails just as
            // an effect among the music does.
            EXPECT_EQ(std::holds_alternative<TuneRecipe>(recipe), std::string(c.folder) == "music") << name;
        }
    }
}

TEST(RecipeAssets, EveryRecipeRendersAudiblyWithinItsLimits)
{
    for (const Asset& asset : allRecipes()) {
        SCOPED_TRACE(asset.path().string());
        const Recipe recipe = loadRecipe(asset.path().string());
        const std::vector<float>& samples = clipOf(asset.name);
        EXPECT_GT(rmsOf(samples), 0.002);
        // -1 dBFS is 10^(-1/20), about 0.89125; the limit is rounded up slightly so that a clip
        // exactly at that peak passes.
        EXPECT_LE(peakOf(samples), 0.8913) << "at most -1 dBFS";
        // Limits depend on the kind: tunes last 8 to 30 seconds, looping effects up to 4, and
        // one-shots stay under 1.
        if (std::holds_alternative<TuneRecipe>(recipe)) {
            EXPECT_GE(secondsOf(samples), 8.0);
            EXPECT_LE(secondsOf(samples), 30.0);
        } else if (isLooping(recipe)) {
            EXPECT_LE(secondsOf(samples), 4.0);
        } else {
            EXPECT_LT(secondsOf(samples), 1.0);
            // A one-shot starts and ends at silence: no click at either end.
            EXPECT_LT(std::abs(samples.back()), 0.01);
            // The first sample gets a looser limit than the last, 0.05 against 0.01.
            EXPECT_LT(std::abs(samples.front()), 0.05);
        }
    }
}

TEST(RecipeAssets, RenderingTwiceGivesTheSameBytes)
{
    for (const Asset& asset : allRecipes()) {
        const Recipe recipe = loadRecipe(asset.path().string());
        // Compares a new rendering with the shared one, after conversion to the bytes of a WAV
        // file. A renderer that kept state between calls, or drew on an unseeded random source,
        // would fail here.
        EXPECT_EQ(encodeWav(toPcm16(renderRecipe(recipe))), encodeWav(toPcm16(clipOf(asset.name))))
            << asset.name;
    }
}

TEST(RecipeAssets, LoopingClipsJoinWithoutAClick)
{
    for (const Asset& asset : allRecipes()) {
        if (!isLooping(loadRecipe(asset.path().string()))) {
            continue;
        }
        const std::vector<float>& samples = clipOf(asset.name);
        // On repeat the last sample is followed by the first, so this difference is the step heard
        // at the loop point. The limit is taken from the clip's own samples instead of a fixed
        // number.
        const double joint = std::abs(samples.front() - samples.back());
        EXPECT_LE(joint, stepQuantile(samples, 0.995)) << asset.name;
    }
}

// The recipes say what they are: checks on pitch and level that a careless edit would break.
TEST(RecipeAssets, ClipsHaveTheCharacterTheirNamesPromise)
{
    // Pitch early in the clip against late in it (clear of a loop's crossfade): a jump and a charge rise.
    const auto rises = [](const std::vector<float>& clip) {
        // With 8000 samples, eighth is 1000: samples 5000 to 7000 are compared with 1000 to 3000.
        // The late part must have more than 1.2 times the crossings, so a slight drift does not
        // count as a rise.
        const std::size_t eighth = clip.size() / 8;
        return crossingsPerSecond(clip, kSampleRate, 5 * eighth, 7 * eighth) >
               1.2 * crossingsPerSecond(clip, kSampleRate, eighth, 3 * eighth);
    };
    EXPECT_TRUE(rises(clipOf("Jump")));
    EXPECT_TRUE(rises(clipOf("Charge")));

    EXPECT_LT(crossingsPerSecond(clipOf("Landing"), kSampleRate), 600.0) << "Landing is a low thud";
    EXPECT_GT(secondsOf(clipOf("HurtLanding")), secondsOf(clipOf("Landing"))) << "HurtLanding is heavier";

    // The quiet zone's pad is far below the zone tunes.
    EXPECT_LT(rmsOf(clipOf("NoMusic")) * 4.0, rmsOf(clipOf("Level1")));
}

// Notes and hits started per second over the whole arrangement.
double notesPerSecond(const TuneRecipe& tune)
{
    double notes = 0.0;
    for (const SectionDef& section : tune.arrangement) {
        // Finds the section's length the way the renderer does, as the steps of its longest
        // pattern.
        int longest = 0;
        for (int index : section.patterns) {
            longest = std::max(longest, tune.patterns[index].steps);
        }
        for (int index : section.patterns) {
            const PatternDef& pattern = tune.patterns[index];
            // Counts each pass of a shorter pattern: 4 notes in 16 steps, within a 32-step section
            // played twice, make 4 * 2 * 2 = 16. The division is in whole numbers, so the count is
            // exact when the pattern's steps divide the section's length.
            notes += static_cast<double>(pattern.notes.size()) * (longest / pattern.steps) * section.repeat;
        }
    }
    // The duration comes from tuneSteps, which already includes section repeats, just as the note
    // count does.
    return notes / (static_cast<double>(tuneSteps(tune)) * tune.secondsPerStep());
}

TEST(RecipeAssets, ZoneTunesClimbInIntensity)
{
    double previousTempo = 0.0;
    double previousDensity = 0.0;
    // Levels must be visited in ascending order, since each is compared with the one before; the
    // first is compared with 0.
    for (int level = 1; level <= 6; ++level) {
        const std::string name = "Level" + std::to_string(level);
        SCOPED_TRACE(name);
        const TuneRecipe tune =
            std::get<TuneRecipe>(loadRecipe((kAssets / "music" / (name + ".json")).string()));
        // Tempo may stay level between neighbours, but the density below must strictly grow, so
        // two zones with equal tempo still differ in notes per second.
        EXPECT_GE(tune.tempo, previousTempo);
        EXPECT_GT(notesPerSecond(tune), previousDensity);
        previousTempo = tune.tempo;
        previousDensity = notesPerSecond(tune);
    }
}

} // namespace
} // namespace synth
