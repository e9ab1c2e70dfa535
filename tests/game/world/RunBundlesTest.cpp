// The bundles of run writes: exactly their keys, in their order, and what survives them.
#include "game/world/RunBundles.h"
#include "engine/platform/ProgressStore.h"
#include "game/world/ProgressKeys.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace {

// Each row pairs one bundle function with the full list of writes it must cause. The list is
// compared whole, so an extra, a missing or a reordered write fails the row.
struct Case {
    const char* name;
    void (*bundle)(eng::ProgressStore&);
    std::vector<std::string> writes; // "key=value", "*" for delete everything
};

class Bundles : public ::testing::TestWithParam<Case> {};

TEST_P(Bundles, WriteExactlyTheirKeysInOrder)
{
    eng::ProgressStore store;
    // The best time is stored before the observer is attached, so these two writes stay out of
    // `seen`. The NewGame row can then expect 3 and 7 to be written back after the "*".
    store.setFloat("RecordMin", 3);
    store.setFloat("RecordSec", 7);
    std::vector<std::string> seen;
    store.setWriteObserver([&](std::string_view k, std::string_view v) {
        seen.push_back(k == "*" ? std::string("*") : std::string(k) + "=" + std::string(v));
    });
    GetParam().bundle(store);
    EXPECT_EQ(seen, GetParam().writes);
}

const std::vector<std::string> kStartPos = {"posX=-4.4", "posY=-5.32", "LastX=-4.4", "LastY=-5.32"};
// `a` is taken by value, so the shared lists stay unchanged and calls can be nested.
std::vector<std::string> join(std::vector<std::string> a, const std::vector<std::string>& b)
{
    a.insert(a.end(), b.begin(), b.end());
    return a;
}
// Seven writes in all. The ResetTimer row ends with this same list, so "Panic=0" stands there
// twice: a write is reported even when the value is already stored.
const std::vector<std::string> kReload =
    join(join({"DisConBut=1"}, kStartPos), {"Panic=0", "TutorComplete=1"});

INSTANTIATE_TEST_SUITE_P(
    Table, Bundles,
    ::testing::Values(Case{"NewGame",
                           game::writeNewGame,
                           {"*", "RecordMin=3", "RecordSec=7", "DisConBut=1", "Saved=0", "LastX=-4.4",
                            "LastY=-5.32", "posX=-4.4", "posY=-5.32"}},
                      Case{"ResetAndBackToBeginning", game::writeResetAndBackToBeginning,
                           join(kStartPos,
                                {"Crystal_1=0", "Crystal_2=0", "Crystal_3=0", "Crystal_4=0", "Crystal_5=0",
                                 "Crystal_6=0", "TimerSeconds=0", "TimerMinutes=0", "Fail=0", "Saved=0"})},
                      Case{"ResetTimer", game::writeResetTimer,
                           join({"TimerSeconds=0", "TimerMinutes=0", "Panic=0", "Fail=0"}, kReload)},
                      Case{"DeleteAllProgress", game::writeDeleteAllProgress, join({"*"}, kReload)},
                      Case{"Reload", game::writeReload, kReload},
                      Case{"DeathRespawn", game::writeDeathRespawn, {"LastX=-3", "LastY=526"}}),
    [](const auto& info) { return std::string(info.param.name); });

// The table's store holds no sound switches, so only this test shows that they outlive the "*" of
// a new game. AstralFree is the counterexample: it is set the same way and must be gone.
TEST(Bundles, NewGameKeepsTheBestTimeAndTheSoundSwitches)
{
    eng::ProgressStore s;
    game::set(s, game::keys::RecordMin, 4.0f);
    game::set(s, game::keys::RecordSec, 12.0f);
    game::set(s, game::keys::OffSound, 1);
    game::set(s, game::keys::OffMusic, 1);
    game::set(s, game::keys::AstralFree, 1);
    game::writeNewGame(s);
    EXPECT_EQ(game::get(s, game::keys::RecordMin), 4.0f);
    EXPECT_EQ(game::get(s, game::keys::RecordSec), 12.0f);
    EXPECT_EQ(game::get(s, game::keys::OffSound), 1);
    EXPECT_EQ(game::get(s, game::keys::OffMusic), 1);
    EXPECT_EQ(game::get(s, game::keys::AstralFree), 0);
    game::writeDeleteAllProgress(s);
    EXPECT_EQ(game::get(s, game::keys::RecordMin), 0.0f) << "delete-all takes the best time too";
    // Delete-all ends with the writes of a reload, so this key reads 1 although the store was
    // emptied first.
    EXPECT_EQ(game::get(s, game::keys::TutorComplete), 1);
}

TEST(Bundles, DeathRespawnLeavesTheRunAsItWas)
{
    eng::ProgressStore s;
    // The values are non-zero because an absent key reads 0; with zeros, an erased key would look
    // like one left alone.
    game::set(s, game::keys::Fail, 5);
    game::set(s, game::keys::Crystal[2], 1);
    game::set(s, game::keys::Saved, 1);
    game::writeDeathRespawn(s);
    EXPECT_EQ(game::get(s, game::keys::Fail), 5);
    EXPECT_EQ(game::get(s, game::keys::Crystal[2]), 1);
    EXPECT_EQ(game::get(s, game::keys::Saved), 1);
    EXPECT_EQ(game::get(s, game::keys::LastY), 526.0f);
}

TEST(Bundles, AbsentKeysReadZeroOfTheirKind)
{
    eng::ProgressStore s;
    EXPECT_EQ(game::get(s, game::keys::Achievement[9]), 0);
    EXPECT_EQ(game::get(s, game::keys::TimeLeft), 0.0f);
    game::set(s, game::keys::MageFlower, 2);
    EXPECT_EQ(s.getFloat("MageFlower"), 0.0f) << "an int key read as float is absent for that kind";
}

} // namespace
