// The careful writer every kept file shares: what it refuses to write through, the mode it gives,
// what it cleans up, and how damaged copies are kept.
#include "engine/platform/KeptFile.h"

#include "TempFolder.h"
#include "engine/core/Log.h"

#include <gtest/gtest.h>

#include <string>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

TEST(KeptFile, APlantedLinkAtTheTemporaryNameIsNotWrittenThrough)
{
    test::TempFolder dir;
    const fs::path outside = dir / "outside.txt";
    test::writeText(outside, "outside");
    fs::create_symlink(outside, dir / "falls.json.tmp");
    ASSERT_TRUE(eng::KeptFile(dir / "falls.json", "fall ledger").replace("ledger"));
    EXPECT_EQ(test::readText(outside), "outside");
    EXPECT_EQ(test::readText(dir / "falls.json"), "ledger");
    EXPECT_FALSE(fs::is_symlink(dir / "falls.json"));
}

TEST(KeptFile, TheFileIsTheOwnersOnlyWhateverTheUmask)
{
    test::TempFolder dir;
    const mode_t old = ::umask(0);
    test::writeText(dir / "ghost.bin.tmp", "stale");
    ::chmod((dir / "ghost.bin.tmp").c_str(), 0666);
    const bool ok = eng::KeptFile(dir / "ghost.bin", "ghost").replace("track");
    ::umask(old);
    ASSERT_TRUE(ok);
    struct stat st {};
    ASSERT_EQ(::stat((dir / "ghost.bin").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_FALSE(fs::exists(dir / "ghost.bin.tmp"));
}

TEST(KeptFile, DamagedCopiesAreNumberedAndTheNewestFiveKept)
{
    test::TempFolder dir;
    eng::KeptFile kept(dir / "falls.json", "fall ledger");
    for (int i = 1; i <= 7; ++i) {
        test::writeText(kept.path(), "damage " + std::to_string(i));
        const std::string line = kept.keepAside("not JSON");
        EXPECT_NE(line.find("falls.json.damaged-" + std::to_string(i)), std::string::npos) << line;
    }
    EXPECT_FALSE(fs::exists(kept.path()));
    for (int i = 1; i <= 7; ++i)
        EXPECT_EQ(fs::exists(dir / ("falls.json.damaged-" + std::to_string(i))), i > 2) << i;
    EXPECT_EQ(test::readText(dir / "falls.json.damaged-7"), "damage 7");
}

TEST(KeptFile, ReadingTellsMissingReadAndUnreadableApart)
{
    test::TempFolder dir;
    eng::KeptFile kept(dir / "falls.json", "fall ledger");
    std::string text, why;
    EXPECT_EQ(kept.read(1024, text, why), eng::ReadResult::Missing);
    fs::create_directory(kept.path());
    EXPECT_EQ(kept.read(1024, text, why), eng::ReadResult::Unreadable);
    EXPECT_EQ(why, "not a regular file");
    fs::remove(kept.path());
    test::writeText(kept.path(), std::string(2048, 'x'));
    EXPECT_EQ(kept.read(1024, text, why), eng::ReadResult::Unreadable) << "too large";
    EXPECT_EQ(kept.read(4096, text, why), eng::ReadResult::Read);
    EXPECT_EQ(text.size(), 2048u);
}

} // namespace
