// The fall ledger: counts from a scripted climb and fall in the test world, the costliest rooms,
// and its file (round trip, damage kept aside without touching the progress).
#include "game/run/FallLedger.h"
#include "engine/runtime/InputScript.h"
#include "game/run/RunSummary.h"
#include "game/world/ProgressKeys.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <unistd.h>

namespace {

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
    const std::vector<game::RoomFalls> top = c.costliest(3);
    ASSERT_EQ(top.size(), 3u);
    EXPECT_EQ(top[0].room, 5);
    EXPECT_EQ(top[1].room, 7) << "a tie goes to the lower room";
    EXPECT_EQ(top[2].room, 9);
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

} // namespace
