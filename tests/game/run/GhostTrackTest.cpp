// The ghost's track and its file: poses in step with the run clock, a compact file that reads back
// exactly, and every kind of damage refused with one line.
#include "game/run/GhostTrack.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <unistd.h>

namespace {

// The folder is shared by the tests of one process and is not emptied; each test writes its file
// before reading it.
std::filesystem::path tempFile(const char* name)
{
    auto dir = std::filesystem::temp_directory_path() / ("emberleap-ghost-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir / name;
}

// 51 poses, 0.1 s apart, from 0 to 5 s. Pose i is at (i / 2, 100 + i) and mirrored when i is odd;
// the sprite changes from stand (index 0) to jump (index 1) at pose 25. The other tests take their
// expected numbers from this.
game::GhostTrack climb()
{
    game::GhostTrack t;
    uint16_t stand = 0, jump = 0;
    t.spriteIndex("hero/stand_0", stand);
    t.spriteIndex("hero/jump_0", jump);
    for (int i = 0; i <= 50; ++i)
        t.record(float(i) * 0.1f, eng::Vec2(float(i) * 0.5f, 100.0f + float(i)), i < 25 ? stand : jump,
                 i % 2 == 1);
    return t;
}

// Binary mode, so that no byte is translated on the way in.
std::string bytesOf(const std::filesystem::path& f)
{
    std::ifstream in(f, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

void writeBytes(const std::filesystem::path& f, const std::string& b)
{
    std::ofstream(f, std::ios::binary | std::ios::trunc) << b;
}

TEST(GhostTrack, PosesFollowTheClockAndBlendBetweenSteps)
{
    game::GhostTrack t = climb();
    ASSERT_EQ(t.poses.size(), 51u);
    // 51 poses have 50 gaps of 0.1 s between them.
    EXPECT_FLOAT_EQ(t.length(), 5.0f);
    eng::Vec2 at;
    // No sprite has index 99, so the check for 0 below proves that sample() wrote the value.
    uint16_t sprite = 99;
    bool mirrored = false;
    // 1.25 s lies halfway between pose 12 at (6, 112) and pose 13 at (6.5, 113), which blends to
    // (6.25, 112.5). Sprite and mirroring cannot be blended. The tolerance is one sixteenth, the
    // unit in which positions are stored.
    ASSERT_TRUE(t.sample(1.25f, at, sprite, mirrored));
    EXPECT_NEAR(at.x, 6.25f, 1.0f / 16);
    EXPECT_NEAR(at.y, 112.5f, 1.0f / 16);
    EXPECT_EQ(sprite, 0);
    EXPECT_FALSE(mirrored) << "the picture of the earlier pose (12, even)";
    ASSERT_TRUE(t.sample(3.0f, at, sprite, mirrored));
    EXPECT_EQ(sprite, 1);
    EXPECT_FALSE(t.sample(5.2f, at, sprite, mirrored)) << "past the end of the best climb";
    EXPECT_FALSE(t.sample(-0.1f, at, sprite, mirrored));
}

TEST(GhostTrack, AJumpedClockHoldsThePoseWhereTheHeroReappeared)
{
    // A restart continues the clock from the stored value: the gap holds the first pose after it.
    game::GhostTrack t;
    t.record(0.0f, eng::Vec2(1, 1), 0, false);
    // 2.0 s is step 20, so this one call adds poses 1 to 20, all at the new place. At 1.0 s the
    // height is therefore 526, and not 263.5 as a blend over the gap would give.
    t.record(2.0f, eng::Vec2(-3, 526), 0, false);
    ASSERT_EQ(t.poses.size(), 21u);
    eng::Vec2 at;
    uint16_t s;
    bool m;
    ASSERT_TRUE(t.sample(1.0f, at, s, m));
    EXPECT_FLOAT_EQ(at.y, 526.0f);
    // A second sample in the same step keeps the first.
    t.record(2.05f, eng::Vec2(50, 50), 0, false);
    EXPECT_EQ(t.poses.size(), 21u);
    // Stored coordinates are whole sixteenths, so -3 is held as -48.
    EXPECT_FLOAT_EQ(float(t.poses.back().x) / 16, -3.0f);
}

TEST(GhostFile, ReadsBackExactlyAndStaysCompact)
{
    const auto f = tempFile("round.bin");
    const game::GhostTrack t = climb();
    std::string error;
    ASSERT_TRUE(game::writeGhostFile(f, t, error)) << error;
    // At most 18 + 28 + 306 + 4 = 356 bytes, with six bytes for each pose.
    EXPECT_LE(std::filesystem::file_size(f), 18u + 2u * 14u + 51u * 6u + 4u);
    game::GhostTrack back;
    ASSERT_TRUE(game::readGhostFile(f, back, error)) << error;
    EXPECT_EQ(back.sprites, t.sprites);
    ASSERT_EQ(back.poses.size(), t.poses.size());
    for (size_t i = 0; i < t.poses.size(); ++i) {
        // Exact comparison is right here: the track in memory already holds the rounded whole
        // numbers that go into the file.
        EXPECT_EQ(back.poses[i].x, t.poses[i].x);
        EXPECT_EQ(back.poses[i].y, t.poses[i].y);
        EXPECT_EQ(back.poses[i].frame, t.poses[i].frame);
    }
}

// Each case damages its own copy of the same good bytes, so the cases do not build on each other.
TEST(GhostFile, DamageIsRefusedWithOneLine)
{
    const auto good = tempFile("good.bin");
    std::string error;
    ASSERT_TRUE(game::writeGhostFile(good, climb(), error));
    const std::string bytes = bytesOf(good);
    struct Case {
        const char* what;
        std::function<std::string(std::string)> damage;
    };
    const Case cases[] = {
        {"empty", [](std::string) { return std::string(); }},
        {"not ours", [](std::string b) { return "PNG" + b; }},
        {"cut short", [](std::string b) { return b.substr(0, b.size() / 2); }},
        {"one bit flipped in a pose",
         [](std::string b) {
             // The file keeps its length and layout, so the refusal has to come from its content.
             // XOR changes the byte whatever its value was.
             b[b.size() - 20] ^= 0x04;
             return b;
         }},
        {"a later version",
         [](std::string b) {
             b[4] = 2;
             return b;
         }},
        {"more poses claimed than held",
         [](std::string b) {
             // Claims 52 poses where 51 follow. The sum is an int, hence the cast back to char.
             b[10] = char(b[10] + 1);
             return b;
         }},
        {"a byte too many", [](std::string b) { return b + "x"; }},
    };
    for (const Case& c : cases) {
        const auto f = tempFile("damaged.bin");
        writeBytes(f, c.damage(bytes));
        game::GhostTrack t;
        error.clear();
        EXPECT_FALSE(game::readGhostFile(f, t, error)) << c.what;
        // A refused file must not leave a partly filled track behind, even when the damage lies
        // near its end.
        EXPECT_TRUE(t.poses.empty()) << c.what;
        EXPECT_NE(error.find("damaged.bin"), std::string::npos) << c.what << ": " << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << c.what;
    }
}

// A track begun while the run's file could not be read takes the file's poses before its own once the
// file reads again: the earlier climb, a gap held at its last pose, then this session's, with the
// sprite names merged.
TEST(GhostTrack, AnEarlierPartGoesBeforeThePosesRecordedSince)
{
    game::GhostTrack earlier;
    uint16_t walk = 0, jump = 0;
    earlier.spriteIndex("sprites/walk.sprite", walk);
    for (int i = 0; i < 10; ++i)
        earlier.record(float(i) * 0.1f, eng::Vec2(float(i), 0.0f), walk, false);
    game::GhostTrack now;
    now.spriteIndex("sprites/jump.sprite", jump);
    for (int i = 15; i < 20; ++i)
        now.record(float(i) * 0.1f, eng::Vec2(float(i), 5.0f), jump, true);
    ASSERT_EQ(now.poses.size(), 20u) << "the poses before the first are filled with it";
    now.putBefore(earlier, 15);
    ASSERT_EQ(now.poses.size(), 20u);
    ASSERT_EQ(now.sprites.size(), 2u);
    for (size_t i = 0; i < 20; ++i) {
        eng::Vec2 at;
        uint16_t sprite = 0;
        bool mirrored = false;
        ASSERT_TRUE(now.sample(float(i) * 0.1f, at, sprite, mirrored)) << i;
        const bool mine = i >= 15;
        EXPECT_EQ(now.sprites[sprite], mine ? "sprites/jump.sprite" : "sprites/walk.sprite") << i;
        EXPECT_EQ(mirrored, mine) << i;
        EXPECT_FLOAT_EQ(at.x, mine ? float(i) : float(std::min<size_t>(i, 9))) << i;
    }
}

} // namespace
