// The fall ledger: counts from a scripted climb and fall in the test world, the costliest rooms,
// and its file (round trip, damage kept aside without touching the progress).
#include "game/run/FallLedger.h"
#include "engine/core/Log.h"
#include "engine/platform/KeptFile.h"
#include "engine/runtime/InputScript.h"
#include "game/run/GhostTrack.h"
#include "game/run/RunSummary.h"
#include "game/world/ProgressKeys.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

std::string readAll(const std::filesystem::path& file)
{
    std::ifstream in(file, std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    return text.str();
}

// The process id and the name keep parallel runs and tests apart. Clearing the folder first
// matters because a ledger left in it would be read as this test's own.
std::filesystem::path freshFolder(const char* name)
{
    auto dir = std::filesystem::temp_directory_path() /
               ("emberleap-ledger-" + std::to_string(::getpid()) + "-" + name);
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

TEST(FallLedger, CountsTheFallOfAScriptedClimbForTheRoomItBeganIn)
{
    // The climb up to a ledge of room 3 (index 3), then a walk off its left side: the hero falls
    // through room 2 into room 1 and lands hard.
    test::TestWorld w;
    const auto folder = freshFolder("climb");
    w.prefs().open(folder);
    game::set(w.prefs(), game::keys::posX, -5.0f);
    game::set(w.prefs(), game::keys::posY, 1.0f);
    std::string error;
    ASSERT_TRUE(w.engine().scenes().loadNow("testworld", error)) << error;
    std::ifstream climb(EMBERLEAP_FIXTURES_DIR "/rooms_testworld_climb.script");
    std::stringstream text;
    for (std::string line; std::getline(climb, line);)
        if (!line.empty() && line[0] != '#' && std::stoll(line) < 3490)
            text << line << '\n';
    text << "3500 release Left\n3500 release Right\n3520 hold Left\n3700 release Left\n";
    eng::InputScript script;
    ASSERT_TRUE(script.parse(text.str(), "climb", error)) << error;
    for (long long frame = 1; frame <= 3900; ++frame) {
        w.input().beginFrame();
        script.apply(w.engine(), frame);
        w.engine().frame(0.02f);
    }
    const auto* ledger = w.scene().findObjectOfType<game::FallLedger>();
    ASSERT_TRUE(ledger);
    for (int room = 0; room < game::FallCounts::kMaxRooms; ++room) {
        const game::RoomFalls& r = ledger->counts().rooms[size_t(room)];
        EXPECT_EQ(r.hard, room == 3 ? 1 : 0) << "room " << room;
        EXPECT_EQ(r.drops, room == 3 ? 1 : 0) << "room " << room;
    }
    EXPECT_EQ(game::get(w.prefs(), game::keys::Fail), 1);
    // The file beside the progress says the same.
    game::FallCounts read;
    ASSERT_TRUE(game::readFallLedger(folder, read, error)) << error;
    EXPECT_EQ(read.rooms[3].hard, 1);
    EXPECT_EQ(read.rooms[3].drops, 1);
}

TEST(FallLedger, NamesTheThreeCostliestRoomsMostFirst)
{
    game::FallCounts c;
    c.rooms[2].hard = 1;
    c.rooms[5].hard = 2;
    c.rooms[5].drops = 2;
    c.rooms[7].drops = 3;
    c.rooms[9].hard = 3;
    c.rooms[11].hard = 1;
    // Rooms are ranked by hard falls plus drops: room 5 has 2 + 2 = 4, rooms 7 and 9 have 3 each.
    // Rooms 2 and 11, with one fall each, are cut off by the limit of three.
    const std::vector<game::RoomFalls> top = c.costliest(3);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].room, 5);
    EXPECT_EQ(top[1].room, 7) << "a tie goes to the lower room";
    EXPECT_EQ(top[2].room, 9);
    // Rooms without falls are left out, so the list can be shorter than the number asked for.
    EXPECT_TRUE(game::FallCounts().costliest(3).empty());

    // As the final statistics and the menu say it: rooms as the player sees them (index + 1).
    test::TestWorld w;
    w.load(R"({"version": 1, "objects": [{"name": "S", "components": [{"type": "RunSummary",
        "FallsEng": "Most falls:", "NoFallsEng": "No falls", "RoomEng": "room"}]}]})");
    const auto* summary = w.find("/S")->getComponent<game::RunSummary>();
    EXPECT_EQ(summary->fallsLine(c), "Most falls: room 6 (4), room 8 (3), room 10 (3)");
    EXPECT_EQ(summary->fallsLine(game::FallCounts()), "No falls");
}

TEST(FallLedger, AFileReadsBackAndADamagedOneIsSaid)
{
    const auto folder = freshFolder("file");
    game::FallCounts c;
    c.rooms[12].hard = 3;
    c.rooms[12].drops = 1;
    std::string error;
    ASSERT_TRUE(eng::KeptFile(folder / "falls.json", "fall ledger").replace(c.toJson()));
    game::FallCounts back;
    ASSERT_TRUE(game::readFallLedger(folder, back, error)) << error;
    EXPECT_EQ(back.rooms[12].hard, 3);
    EXPECT_EQ(back.rooms[12].drops, 1);

    for (const char* text : {"{", "[]", R"({"version": 2, "rooms": []})",
                             R"({"version": 1, "rooms": [{"room": 64, "hard": 1, "drops": 0}]})",
                             R"({"version": 1, "rooms": [{"room": 3, "hard": -1, "drops": 0}]})",
                             R"({"version": 1, "rooms": [{"room": 3, "hard": 1.5, "drops": 0}]})"}) {
        std::ofstream(folder / "falls.json", std::ios::trunc) << text;
        error.clear();
        EXPECT_FALSE(game::readFallLedger(folder, back, error)) << text;
        EXPECT_TRUE(back.empty()) << text;
        EXPECT_NE(error.find("damaged fall ledger"), std::string::npos) << error;
        EXPECT_TRUE(std::filesystem::exists(folder / "falls.json")) << "a look only: " << text;
    }
}

// The files derived from the progress (the fall ledger, the ghost of the climb) while the progress
// cannot be read: the store may look like a new run, and neither file is cleared or rewritten; the
// readable backup is what the run continues from.
TEST(FallLedger, NothingBesideAnUnreadableProgressIsClearedOrRewritten)
{
    const auto folder = freshFolder("unreadable-progress");
    std::filesystem::create_directory(folder / "progress.json");
    std::ofstream(folder / "progress.json.bak")
        << R"({"version": 1, "ints": {"Fail": 3}, "floats": {"TimerSeconds": 12.0}})";
    const std::string ledger = R"({"version": 1, "rooms": [{"room": 1, "hard": 3, "drops": 2}]})";
    std::ofstream(folder / "falls.json") << ledger;
    game::GhostTrack track;
    uint16_t sprite = 0;
    track.spriteIndex("sprites/hero.sprite", sprite);
    for (int i = 0; i < 120; ++i)
        track.record(float(i) * 0.1f, eng::Vec2(float(i) * 0.1f, 1.0f), sprite, false);
    const std::string ghost = game::encodeGhostTrack(track);
    std::ofstream(folder / "ghost-run.bin", std::ios::binary) << ghost;
    {
        test::TestWorld w;
        eng::LogCapture log;
        w.prefs().open(folder);
        EXPECT_TRUE(w.prefs().isPlayingFromBackup());
        std::string error;
        ASSERT_TRUE(w.engine().scenes().loadNow("testworld", error)) << error;
        w.step(100);
        w.engine().appPause(true);
        w.engine().appPause(false);
        const auto* ledgerNow = w.scene().findObjectOfType<game::FallLedger>();
        ASSERT_TRUE(ledgerNow);
        EXPECT_EQ(ledgerNow->counts().rooms[1].hard, 3) << "the ledger of the run goes on in memory";
        EXPECT_TRUE(log.contains("playing from the backup"));
    }
    EXPECT_EQ(readAll(folder / "falls.json"), ledger);
    EXPECT_EQ(readAll(folder / "ghost-run.bin"), ghost);
    EXPECT_TRUE(std::filesystem::is_directory(folder / "progress.json"));
}

// A ledger or ghost that cannot be read is not damaged: left as it is, nothing set aside or written
// over it, and the counts of the session wait in memory.
TEST(FallLedger, AnUnreadableSideFileIsLeftAloneNotCalledDamaged)
{
    const auto folder = freshFolder("unreadable-side");
    std::ofstream(folder / "progress.json")
        << R"({"version": 1, "ints": {"Fail": 3}, "floats": {"TimerSeconds": 12.0}})";
    std::filesystem::create_directory(folder / "falls.json");
    std::filesystem::create_directory(folder / "ghost-run.bin");
    {
        test::TestWorld w;
        eng::LogCapture log;
        w.prefs().open(folder);
        std::string error;
        ASSERT_TRUE(w.engine().scenes().loadNow("testworld", error)) << error;
        w.step(60);
        w.engine().appPause(true);
        w.engine().appPause(false);
        w.engine().appPause(true);
        EXPECT_EQ(log.count("cannot read the fall ledger"), 1);
        EXPECT_EQ(log.count("cannot read the ghost of the climb"), 1);
        EXPECT_FALSE(log.contains("damaged"));
    }
    EXPECT_TRUE(std::filesystem::is_directory(folder / "falls.json"));
    EXPECT_TRUE(std::filesystem::is_directory(folder / "ghost-run.bin"));
    for (const auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().filename().string().find("damaged"), std::string::npos) << entry.path();
}

} // namespace
