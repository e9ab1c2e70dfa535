// What the run manager restores from the progress store before its first frame.
#include "game/audio/SoundScript.h"
#include "game/world/CheckPlayerPos.h"
#include "game/world/LevelManager.h"
#include "game/world/ProgressKeys.h"
#include "support/TestWorld.h"

#include <algorithm>
#include <gtest/gtest.h>
#include <ostream>
#include <string>
#include <vector>

namespace {

// Runs the run manager against a prepared progress store and checks what one or a few frames leave
// behind. The table test writes each case's keys, loads a scene whose objects start in their
// authored state, steps a frame, and compares the active flags and the tutorial key. Two further
// tests cover the shared music flag and a manager with none of its references set. In each test
// the store or flag is set before the scene loads, because the restore has happened by the end of
// the first frame.
const char* kScene = R"({"version":1,"objects":[
    {"name":"AstralCage","active":false},{"name":"Astral","active":false},
    {"name":"Rezzetta","active":false},{"name":"RezzettaIceBlock"},{"name":"WaterSheep"},
    {"name":"Tutorial","active":false},
    {"name":"LevelManager","components":[{"type":"LevelManager","AstralCage":"/AstralCage","Astral":"/Astral",
        "Rezzetta":"/Rezzetta","RezzettaIceBlock":"/RezzettaIceBlock","WaterSheep":"/WaterSheep",
        "Tutorial":"/Tutorial"}]}]})";

struct Key {
    game::IntKey key;
    int value;
};

// One row of the table: the keys put in the store and the state expected after the first frame.
struct Case {
    const char* name;
    std::vector<Key> stored;
    std::vector<std::string> active; // objects active after the first frame; the others are inactive
    int tutorCompleteAfter;
};

// GoogleTest finds this through argument-dependent lookup, so a failing case prints its name
// instead of its raw bytes.
void PrintTo(const Case& c, std::ostream* os)
{
    *os << c.name;
}

class SceneStart : public ::testing::TestWithParam<Case> {};

TEST_P(SceneStart, RestoresTheWorldFromTheStore)
{
    test::TestWorld w;
    for (const Key& k : GetParam().stored)
        game::set(w.prefs(), k.key, k.value);
    w.load(kScene);
    w.step();
    // All six objects are checked, not just the listed ones. A name misspelled in a row's active
    // list matches nothing, so the real object is then expected to be off.
    for (const char* name :
         {"AstralCage", "Astral", "Rezzetta", "RezzettaIceBlock", "WaterSheep", "Tutorial"}) {
        const auto& a = GetParam().active;
        const bool want = std::find(a.begin(), a.end(), name) != a.end();
        EXPECT_EQ(w.find(std::string("/") + name)->activeSelf(), want) << name;
    }
    // Shows whether the start wrote the key: an empty store ends at 1, while a stored 2 stays 2.
    EXPECT_EQ(game::get(w.prefs(), game::keys::TutorComplete), GetParam().tutorCompleteAfter);
}

using game::keys::AstralFree, game::keys::RezzettaFree, game::keys::Panic, game::keys::TutorComplete;

// The row names become test names, so they must be unique and hold only letters, digits or
// underscores.
INSTANTIATE_TEST_SUITE_P(
    Table, SceneStart,
    ::testing::Values(
        Case{"FreshInstallShowsTheTutorialOnce", {}, {"RezzettaIceBlock", "WaterSheep", "Tutorial"}, 1},
        Case{"TutorialSeen", {{TutorComplete, 1}}, {"RezzettaIceBlock", "WaterSheep"}, 1},
        Case{"AstralFree",
             {{TutorComplete, 1}, {AstralFree, 1}},
             {"AstralCage", "Astral", "RezzettaIceBlock", "WaterSheep"},
             1},
        Case{"RezzettaFree", {{TutorComplete, 1}, {RezzettaFree, 1}}, {"Rezzetta"}, 1},
        Case{"Panic", {{TutorComplete, 1}, {Panic, 1}}, {"RezzettaIceBlock"}, 1},
        // Only the value 1 counts as done.
        Case{"OtherValuesAreNotDone",
             {{TutorComplete, 2}, {AstralFree, 2}, {RezzettaFree, 2}, {Panic, 2}},
             {"RezzettaIceBlock", "WaterSheep"},
             2}),
    [](const auto& info) { return std::string(info.param.name); });

TEST(SceneStart, MusicOnUnlessStoredOffAndNeverSwitchedOffHere)
{
    struct Row {
        int offMusic;
        bool before, after;
    };
    // Stored 0 turns the flag on, stored 1 leaves it as it was. The last row is the one that would
    // catch a start that switches music off.
    for (const Row& r : {Row{0, false, true}, Row{1, false, false}, Row{1, true, true}}) {
        test::TestWorld w;
        // The flag is static and outlives each world, so every row sets it anew.
        game::SoundScript::isMusic = r.before;
        game::set(w.prefs(), game::keys::OffMusic, r.offMusic);
        w.load(kScene);
        w.step();
        EXPECT_EQ(game::SoundScript::isMusic, r.after) << "OffMusic " << r.offMusic;
    }
}

TEST(SceneStart, AnEmptyManagerStillCountsTheHerosCalls)
{
    test::TestWorld w;
    w.load(R"({"version":1,"objects":[{"name":"LevelManager","components":[{"type":"LevelManager"}]}]})");
    w.step(3);
    auto* m = w.find("/LevelManager")->getComponent<game::LevelManager>();
    m->Dead();
    m->LevelCompleted();
    // Raises the room check with no rooms in the lists; the next frame has to get through it and
    // leave both counts at 1.
    game::CheckPlayerPos::CheckPos = true;
    w.step();
    EXPECT_EQ(m->deaths, 1);
    EXPECT_EQ(m->completions, 1);
}

} // namespace
