#include "engine/platform/ProgressStore.h"

#include "FaultyFiles.h"
#include "TempFolder.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdint>
#include <cstring>
#include <functional>
#include <limits>
#include <random>

#include <sys/stat.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using eng::LogCapture;
using eng::LogLevel;
using eng::ProgressStore;
using test::FaultyFiles;
using test::readText;
using test::TempFolder;
using test::writeText;
using Op = test::FaultyFiles::Op;

// Copies the representation instead of converting the value, so a comparison of the results tells
// -0.0f from 0.0f, which == treats as equal. memcpy does this without breaking the aliasing rules.
std::uint32_t bitsOf(float f)
{
    std::uint32_t b;
    std::memcpy(&b, &f, sizeof b);
    return b;
}

// The mask drops the file type bits from st_mode, so a regular file with mode 0100600 gives 0600.
// If stat fails, the test is marked as failed and the zeroed struct gives 0.
unsigned modeOf(const fs::path& file)
{
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    return st.st_mode & 07777;
}

// Tells whether a file was replaced: a save moves a new file over the old name, so an unchanged
// inode means that no save took place, even when the contents would have been the same.
ino_t inodeOf(const fs::path& file)
{
    struct stat st {};
    EXPECT_EQ(::stat(file.c_str(), &st), 0) << file;
    return st.st_ino;
}

// Gives a distinct key for each index, 12 becoming "f12", so a value written in one loop can be
// found again by its index in another.
std::string numberedKey(std::size_t i)
{
    std::string key = "f";
    key += std::to_string(i);
    return key;
}

// Counts by level, adding 0 or 1 for each line. Tests that allow no other message at all check the
// size of log.lines() instead.
int warningCount(const LogCapture& log)
{
    int n = 0;
    for (const auto& line : log.lines())
        n += line.level == LogLevel::Warning;
    return n;
}

// Joins the captured text for failure messages, so a wrong line count shows which lines were
// there.
std::string allLines(const LogCapture& log)
{
    std::string s;
    for (const auto& line : log.lines())
        s += line.text + "\n";
    return s;
}

// --- In memory -------------------------------------------------------------------------------------

TEST(ProgressStore, restoreBringsBackEveryKeyWithItsKindAndDropsLaterOnes)
{
    // The snapshot is taken while "posY" is a float; the key then comes back as an int. Restoring
    // must therefore replace the kind along with the value, and drop keys the snapshot does not
    // hold instead of merging the two sets.
    ProgressStore s;
    s.setInt("Fail", 7);
    s.setFloat("posY", -5.32f);
    s.setFloat("RecordSec", 0.1f);
    const ProgressStore::Snapshot before = s.snapshot();
    s.deleteAll();
    s.setInt("posY", 3);
    s.setInt("DisConBut", 1);
    s.restore(before);
    EXPECT_EQ(s.getInt("Fail"), 7);
    EXPECT_EQ(s.getFloat("posY"), -5.32f) << "a float again, bit for bit";
    // An int read of a float key gives 0, so this shows that the int 3 written after the snapshot
    // is gone.
    EXPECT_EQ(s.getInt("posY"), 0);
    EXPECT_EQ(s.getFloat("RecordSec"), 0.1f);
    EXPECT_FALSE(s.hasKey("DisConBut"));
}

// Each row writes through its lambda and then reads one key with both getters, because a key holds
// one kind at a time and the getter of the other kind must give zero.
TEST(ProgressStore, readsByKindWithZeroForAbsentKeysAndTheOtherKind)
{
    struct Case {
        const char* name;
        std::function<void(ProgressStore&)> write;
        const char* key;
        int expectInt;
        float expectFloat;
        // Tells a stored zero or a key of the other kind from an absent key, which the getters
        // alone cannot do.
        bool expectKey;
    };
    const Case cases[] = {
        {"absent", [](ProgressStore&) {}, "Fail", 0, 0.0f, false},
        {"int", [](ProgressStore& s) { s.setInt("Fail", 7); }, "Fail", 7, 0.0f, true},
        {"float", [](ProgressStore& s) { s.setFloat("posX", -4.4f); }, "posX", 0, -4.4f, true},
        {"int replaced by float",
         [](ProgressStore& s) {
             s.setInt("k", 3);
             s.setFloat("k", 2.5f);
         },
         "k", 0, 2.5f, true},
        {"float replaced by int",
         [](ProgressStore& s) {
             s.setFloat("k", 2.5f);
             s.setInt("k", 3);
         },
         "k", 3, 0.0f, true},
        {"keys are exact", [](ProgressStore& s) { s.setInt("TutorComplete", 1); }, "TutorCompleted", 0, 0.0f,
         false},
        {"delete everything",
         [](ProgressStore& s) {
             s.setInt("Fail", 7);
             s.setFloat("posX", 1.0f);
             s.deleteAll();
         },
         "Fail", 0, 0.0f, false},
        {"write after delete",
         [](ProgressStore& s) {
             s.setInt("Fail", 7);
             s.deleteAll();
             s.setInt("Fail", 2);
         },
         "Fail", 2, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        ProgressStore store; // never opened: memory only
        c.write(store);
        EXPECT_EQ(store.getInt(c.key), c.expectInt);
        EXPECT_EQ(store.getFloat(c.key), c.expectFloat);
        EXPECT_EQ(store.hasKey(c.key), c.expectKey);
        // With no folder to save to, writes do not count as pending and a flush has nothing to
        // fail at. A game that never opened the store can go on calling flush.
        EXPECT_FALSE(store.isDirty());
        EXPECT_TRUE(store.flush());
    }
}

// --- Persistence -----------------------------------------------------------------------------------

class ProgressStoreFiles : public ::testing::Test {
protected:
    // These are the names the store picks inside its folder. Tests plant and inspect files under
    // them, so a rename in the store has to be followed here.
    fs::path mainFile() const { return dir / "progress.json"; }
    fs::path backupFile() const { return dir / "progress.json.bak"; }

    // GoogleTest builds a new fixture object for each test, so no test sees files left by another.
    TempFolder dir;
};

TEST_F(ProgressStoreFiles, freshFolderIsCreatedAndEmptyWithoutAnyMessage)
{
    LogCapture log;
    ProgressStore store;
    // Neither level exists yet, so open has to create the missing parent as well.
    fs::path folder = dir / "a/b";
    ASSERT_TRUE(store.open(folder));
    EXPECT_TRUE(fs::is_directory(folder));
    EXPECT_TRUE(log.lines().empty()) << allLines(log);
    EXPECT_FALSE(store.hasKey("Fail"));
    EXPECT_FALSE(store.isDirty());
    // Success here means that nothing was pending. The next check confirms that no file appeared,
    // since an empty store that was never changed is not worth writing.
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(fs::exists(folder / "progress.json")) << "nothing changed, nothing written";
}

TEST_F(ProgressStoreFiles, valuesAndKindsSurviveAReopen)
{
    {
        ProgressStore store;
        ASSERT_TRUE(store.open(dir.path()));
        store.setInt("Fail", 12);
        // Both ends of the 32-bit range have to load again. One step below INT_MIN counts as
        // damage in the table of damaged files further down.
        store.setInt("min", INT_MIN);
        store.setInt("max", INT_MAX);
        store.setInt("zero", 0);
        store.setFloat("posX", -4.4f);
        store.setInt("changed", 1);
        // The key moves from int to float before the save, so the file must hold it under "floats"
        // alone. Left in both places, it would be rejected as damage at the next open.
        store.setFloat("changed", 0.25f);
        EXPECT_TRUE(store.isDirty());
        ASSERT_TRUE(store.flush());
        EXPECT_FALSE(store.isDirty());
    }
    LogCapture log;
    ProgressStore again;
    ASSERT_TRUE(again.open(dir.path()));
    EXPECT_TRUE(log.lines().empty()) << allLines(log);
    EXPECT_EQ(again.getInt("Fail"), 12);
    EXPECT_EQ(again.getInt("min"), INT_MIN);
    EXPECT_EQ(again.getInt("max"), INT_MAX);
    // Checked through hasKey because a stored 0 and an absent key read the same through getInt.
    EXPECT_TRUE(again.hasKey("zero"));
    EXPECT_EQ(again.getFloat("posX"), -4.4f);
    EXPECT_EQ(again.getFloat("changed"), 0.25f);
    EXPECT_EQ(again.getInt("changed"), 0);
    EXPECT_EQ(again.getFloat("Fail"), 0.0f);
}

TEST_F(ProgressStoreFiles, floatsReadBackBitExact)
{
    // Hand-picked values at the edges of the format: negative zero, the smallest normal and
    // denormal numbers, both extremes, and 16777217, which a float cannot hold and which rounds to
    // 16777216.
    std::vector<float> values = {
        -4.4f,
        -5.32f,
        526.0f,
        0.1f,
        1.0f / 3.0f,
        -0.0f,
        16777217.0f,
        std::numeric_limits<float>::min(),
        std::numeric_limits<float>::denorm_min(),
        -std::numeric_limits<float>::max(),
        std::numeric_limits<float>::max(),
        std::numeric_limits<float>::epsilon(),
    };
    // The fixed seed makes a failure repeatable. Random 32-bit patterns reach all exponents
    // evenly, which random decimal values would not.
    std::mt19937 rng(7);
    while (values.size() < 3000) {
        std::uint32_t bits = rng();
        float f;
        std::memcpy(&f, &bits, sizeof f);
        // Patterns that are NaN or infinite are skipped because setFloat refuses them. The loop
        // runs until 2988 finite ones have joined the 12 above.
        if (std::isfinite(f))
            values.push_back(f);
    }
    {
        ProgressStore store;
        ASSERT_TRUE(store.open(dir.path()));
        for (std::size_t i = 0; i < values.size(); ++i)
            store.setFloat(numberedKey(i), values[i]);
        ASSERT_TRUE(store.flush());
    }
    LogCapture log;
    ProgressStore again;
    ASSERT_TRUE(again.open(dir.path()));
    EXPECT_TRUE(log.lines().empty()) << allLines(log);
    // Compares bits, not values, so a -0.0f that came back as 0.0f would fail. ASSERT stops at the
    // first mismatch instead of reporting thousands.
    for (std::size_t i = 0; i < values.size(); ++i)
        ASSERT_EQ(bitsOf(again.getFloat(numberedKey(i))), bitsOf(values[i])) << values[i];
}

// A NaN position would put the hero outside the world for good: such writes keep the key's value.
// Files of older builds that hold "nan" or "inf" still open.
TEST_F(ProgressStoreFiles, nonFiniteWritesAreRefusedAndOldFilesWithThemStillOpen)
{
    {
        LogCapture log;
        ProgressStore store;
        ASSERT_TRUE(store.open(dir.path()));
        store.setFloat("posX", 3.5f);
        // Three bad values go to two keys: "posX" must keep its 3.5, and "fresh" must not come
        // into being, not even as zero.
        for (float bad : {std::numeric_limits<float>::quiet_NaN(), std::numeric_limits<float>::infinity(),
                          -std::numeric_limits<float>::infinity()}) {
            store.setFloat("posX", bad);
            store.setFloat("fresh", bad);
        }
        EXPECT_EQ(store.getFloat("posX"), 3.5f);
        EXPECT_FALSE(store.hasKey("fresh"));
        // Six writes were refused, yet one warning is expected, so a broken calculation that
        // writes every frame does not flood the log.
        EXPECT_EQ(warningCount(log), 1) << allLines(log);
        ASSERT_TRUE(store.flush());
    }
    std::string text = readText(mainFile());
    EXPECT_EQ(text.find("nan"), std::string::npos) << text;
    EXPECT_EQ(text.find("inf"), std::string::npos) << text;

    // Text under "floats" is accepted for these spellings and without any message, while a word
    // such as "left" in the damaged-file table makes the whole file count as damaged.
    writeText(mainFile(), R"({"version": 1, "floats": {"a": "nan", "b": "inf", "c": "-inf", "d": 2.0}})");
    LogCapture log;
    ProgressStore old;
    ASSERT_TRUE(old.open(dir.path()));
    EXPECT_TRUE(log.lines().empty()) << allLines(log);
    // NaN compares unequal even to itself, so EXPECT_EQ could not be used here.
    EXPECT_TRUE(std::isnan(old.getFloat("a")));
    EXPECT_EQ(old.getFloat("c"), -std::numeric_limits<float>::infinity());
    EXPECT_EQ(old.getFloat("d"), 2.0f);
}

TEST_F(ProgressStoreFiles, fileIsReadableVersionedJsonWithSeparateKinds)
{
    ProgressStore store;
    ASSERT_TRUE(store.open(dir.path()));
    store.setInt("Fail", 3);
    store.setFloat("posX", -4.4f);
    store.setFloat("whole", 2.0f);
    ASSERT_TRUE(store.flush());

    std::string text = readText(mainFile());
    // The line breaks and the two-space indent are part of the match, so this also pins the layout
    // that makes the file readable in an editor.
    EXPECT_NE(text.find("\n  \"version\": 1,\n"), std::string::npos) << text;
    EXPECT_NE(text.find("\"posX\": -4.4"), std::string::npos) << "shortest form, not -4.400000095..." << text;
    auto doc = nlohmann::json::parse(text);
    EXPECT_EQ(doc["version"], 1);
    EXPECT_EQ(doc["ints"], nlohmann::json({{"Fail", 3}}));
    // A whole value has to be written with a fraction, as 2.0. A bare 2 would be parsed as an
    // integer, and a reader could no longer tell the kinds apart by the number.
    EXPECT_TRUE(doc["floats"]["whole"].is_number_float()) << "a float key stays a float for a reader";
    EXPECT_FLOAT_EQ(doc["floats"]["posX"].get<float>(), -4.4f);
}

TEST_F(ProgressStoreFiles, oddKeysKeepTheFileValid)
{
    // The explicit length 8 covers "nul", the zero byte and "byte"; without it the string would
    // end after three characters. The keys need escaping in JSON or hold multi-byte UTF-8.
    const std::string keys[] = {"quote\"back\\slash", "line\nbreak\ttab", std::string("nul\0byte", 8),
                                "\xd0\xb6\xd0\xb0\xd1\x80 \xe2\x82\xac"};
    {
        ProgressStore store;
        ASSERT_TRUE(store.open(dir.path()));
        int n = 1;
        for (const std::string& key : keys)
            store.setInt(key, n++);
        // This key is not valid UTF-8, and JSON text has to be. The save must still succeed and
        // the other keys must survive it; what becomes of this one is left open.
        store.setInt("bad \xff\xc0 utf-8", 9);
        ASSERT_TRUE(store.flush());
    }
    LogCapture log;
    ProgressStore again;
    ASSERT_TRUE(again.open(dir.path()));
    EXPECT_EQ(warningCount(log), 0) << allLines(log);
    // Counts up in the same order as the writing loop, so the first key must give 1 and the fourth
    // 4. Two keys mixed up by escaping would show as a wrong number.
    int n = 1;
    for (const std::string& key : keys)
        EXPECT_EQ(again.getInt(key), n++) << key;
}

TEST_F(ProgressStoreFiles, deleteEverythingIsPersisted)
{
    ProgressStore store;
    ASSERT_TRUE(store.open(dir.path()));
    store.setInt("Fail", 3);
    store.setFloat("RecordSec", 12.0f);
    ASSERT_TRUE(store.flush());
    store.deleteAll();
    // Deleting is a change like any other. If it did not mark the store dirty, the flush would
    // write nothing and the old values would return at the next start.
    EXPECT_TRUE(store.isDirty());
    ASSERT_TRUE(store.flush());

    // The backup still holds the values from before the deletion. The main file is empty but
    // valid, so opening must take it as it is and not fall back.
    ProgressStore again;
    ASSERT_TRUE(again.open(dir.path()));
    EXPECT_FALSE(again.hasKey("Fail"));
    EXPECT_FALSE(again.hasKey("RecordSec"));
}

TEST_F(ProgressStoreFiles, rewritingTheSameValueIsNoChange)
{
    ProgressStore store;
    ASSERT_TRUE(store.open(dir.path()));
    store.setInt("Crystal_1", 0);
    store.setFloat("zero", 0.0f);
    ASSERT_TRUE(store.flush());
    ino_t written = inodeOf(mainFile());

    // Same value and same kind as on disk, so the store stays clean and the flush leaves the file
    // alone. This spares the disk when a game writes its state over and over.
    store.setInt("Crystal_1", 0);
    store.setFloat("zero", 0.0f);
    EXPECT_FALSE(store.isDirty());
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(inodeOf(mainFile()), written) << "an unchanged store is not rewritten";

    // 0.0f == -0.0f is true, so the check for a change has to look at the bits, or the sign would
    // be lost.
    store.setFloat("zero", -0.0f);
    EXPECT_TRUE(store.isDirty()) << "-0 is a different value";
    // Turns the key into a float and saves it. The int 0 that follows has the same numeric value,
    // so only a comparison that includes the kind sees the change.
    store.setFloat("Crystal_1", 0.0f);
    ASSERT_TRUE(store.flush());
    store.setInt("Crystal_1", 0);
    EXPECT_TRUE(store.isDirty()) << "a change of kind is a change";
}

TEST_F(ProgressStoreFiles, backupHoldsThePreviousGoodFile)
{
    ProgressStore store;
    ASSERT_TRUE(store.open(dir.path()));
    for (int n = 1; n <= 3; ++n) {
        store.setInt("counter", n);
        ASSERT_TRUE(store.flush());
        EXPECT_EQ(nlohmann::json::parse(readText(mainFile()))["ints"]["counter"], n);
        // The first save has no earlier file to keep. From then on the backup is one step behind:
        // after the third save the main file holds 3 and the backup 2.
        if (n > 1) {
            EXPECT_EQ(nlohmann::json::parse(readText(backupFile()))["ints"]["counter"], n - 1);
        }
    }
    // Both files are built under temporary names first, and a finished save must leave neither
    // behind.
    EXPECT_FALSE(fs::exists(dir / "progress.json.tmp"));
    EXPECT_FALSE(fs::exists(dir / "progress.json.bak.tmp"));
}

TEST_F(ProgressStoreFiles, filesAreReadableByTheOwnerOnly)
{
    // A leftover under the temporary name, open to everybody. If the store wrote into it and moved
    // it into place, the main file would inherit mode 0666.
    writeText(dir / "progress.json.tmp", "left over by a crash");
    ::chmod((dir / "progress.json.tmp").c_str(), 0666);
    // With an empty umask the kernel takes nothing away from the mode asked for, so a mode that is
    // too wide shows up here instead of being hidden by the usual mask.
    mode_t oldMask = ::umask(0);
    ProgressStore store;
    ASSERT_TRUE(store.open(dir.path()));
    store.setInt("a", 1);
    bool first = store.flush();
    // The second save is needed for a backup to exist, so that its mode can be checked as well.
    store.setInt("a", 2);
    bool second = store.flush();
    ::umask(oldMask);
    ASSERT_TRUE(first && second);
    EXPECT_EQ(modeOf(mainFile()), 0600u);
    EXPECT_EQ(modeOf(backupFile()), 0600u);
}

// --- Damaged files ---------------------------------------------------------------------------------

constexpr const char* kGoodBackup = R"({"version": 1, "ints": {"Fail": 7}, "floats": {"posX": 1.5}})";

// Each row is a main file that can be read but not accepted, next to a good backup. One bad entry
// condemns the whole file: nothing is salvaged from it, it moves aside unchanged, and the backup
// supplies all values.
TEST_F(ProgressStoreFiles, damagedFileIsReportedKeptAsideAndTheBackupUsed)
{
    // Holds "Fail" 3 where the backup holds 7, so the 7 checked below can only come from the
    // backup. The "truncated" row cuts this text in half, as an interrupted write would.
    const std::string valid =
        "{\n  \"version\": 1,\n  \"ints\": {\n    \"Fail\": 3\n  },\n  \"floats\": {}\n}\n";
    struct Case {
        const char* name;
        std::string text;
        // A part of the expected message. It quotes the offending key and value where there is
        // one, so that a player's log is enough to find the spot.
        const char* reason;
    };
    // The numbers sit just outside what fits: 4294967296 is 2^32 and would become 0 if cut to 32
    // bits, -2147483649 is one below INT_MIN, and 1e39 is beyond the largest float, about 3.4e38.
    const Case cases[] = {
        {"garbage", "\x01\x02 this is not a progress file", "not valid JSON"},
        {"truncated", valid.substr(0, valid.size() / 2), "not valid JSON"},
        {"empty", "", "empty"},
        {"not an object", "[1, 2, 3]", "object at the top"},
        {"no version", R"({"ints": {"Fail": 3}})", "no \"version\""},
        {"wrong version", R"({"version": 2, "ints": {"Fail": 3}})", "\"version\" 2"},
        {"version as text", R"({"version": "1"})", "\"version\" \"1\""},
        {"ints not an object", R"({"version": 1, "ints": [3]})", "\"ints\" is not an object"},
        {"int as text", R"({"version": 1, "ints": {"Fail": "3"}})", "\"Fail\" is \"3\", expected a 32-bit"},
        {"int with a fraction", R"({"version": 1, "ints": {"Fail": 1.5}})", "\"Fail\" is 1.5"},
        {"int too large", R"({"version": 1, "ints": {"Fail": 4294967296}})", "\"Fail\" is 4294967296"},
        {"int too small", R"({"version": 1, "ints": {"Fail": -2147483649}})", "\"Fail\" is -2147483649"},
        {"int as bool", R"({"version": 1, "ints": {"Fail": true}})", "\"Fail\" is true"},
        {"float as text", R"({"version": 1, "floats": {"posX": "left"}})",
         "\"posX\" is \"left\", expected a float"},
        {"float as null", R"({"version": 1, "floats": {"posX": null}})", "\"posX\" is null"},
        {"float out of range", R"({"version": 1, "floats": {"posX": 1e39}})", "\"posX\" is 1e+39"},
        {"key of both kinds", R"({"version": 1, "ints": {"k": 1}, "floats": {"k": 1.0}})",
         "\"k\" is both in \"ints\" and in \"floats\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // A new folder for each row, so the file kept aside gets the number 1 every time.
        TempFolder folder;
        writeText(folder / "progress.json", c.text);
        writeText(folder / "progress.json.bak", kGoodBackup);

        LogCapture log;
        ProgressStore store;
        ASSERT_TRUE(store.open(folder.path()));
        // Must be an ASSERT, because the lines below index into the list. File, reason, new name
        // and fallback all have to fit in this one message.
        ASSERT_EQ(log.lines().size(), 1u) << allLines(log);
        const std::string& line = log.lines()[0].text;
        EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
        EXPECT_NE(line.find((folder / "progress.json").string()), std::string::npos) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
        EXPECT_NE(line.find("progress.json.damaged-1"), std::string::npos) << line;
        EXPECT_NE(line.find("backup"), std::string::npos) << line;

        EXPECT_EQ(readText(folder / "progress.json.damaged-1"), c.text) << "kept aside unchanged";
        EXPECT_EQ(store.getInt("Fail"), 7);
        EXPECT_EQ(store.getFloat("posX"), 1.5f);
        // After the damaged file has moved aside there is no main file, so the store counts as
        // changed although the game has written nothing yet.
        EXPECT_TRUE(store.isDirty()) << "the main file is rewritten at the next flush";
        ASSERT_TRUE(store.flush());

        // A new capture for the second start: once the main file has been rewritten, the damage
        // must not be reported again, and the file kept aside must still be there.
        LogCapture quiet;
        ProgressStore again;
        ASSERT_TRUE(again.open(folder.path()));
        EXPECT_TRUE(quiet.lines().empty()) << allLines(quiet);
        EXPECT_EQ(again.getInt("Fail"), 7);
        EXPECT_EQ(readText(folder / "progress.json.damaged-1"), c.text);
    }
}

TEST_F(ProgressStoreFiles, damagedBackupTooIsKeptAsideAndTheStoreStartsEmpty)
{
    // With both files damaged there is one warning for each, and each is kept under its own name
    // with the suffix added, so the two cannot collide.
    writeText(mainFile(), "{ \"version\": 1, ");
    writeText(backupFile(), "also garbage");
    LogCapture log;
    ProgressStore store;
    ASSERT_TRUE(store.open(dir.path()));
    EXPECT_EQ(warningCount(log), 2) << allLines(log);
    EXPECT_TRUE(log.contains("progress.json.damaged-1"));
    EXPECT_TRUE(log.contains("progress.json.bak.damaged-1"));
    EXPECT_TRUE(log.contains("starting with empty progress"));
    EXPECT_EQ(readText(dir / "progress.json.damaged-1"), "{ \"version\": 1, ");
    EXPECT_EQ(readText(dir / "progress.json.bak.damaged-1"), "also garbage");
    EXPECT_FALSE(store.hasKey("Fail"));

    // An empty start is still a working one: the next save has to succeed with neither file in
    // place.
    store.setInt("Fail", 1);
    ASSERT_TRUE(store.flush());
    ProgressStore again;
    ASSERT_TRUE(again.open(dir.path()));
    EXPECT_EQ(again.getInt("Fail"), 1);
}

TEST_F(ProgressStoreFiles, damagedFileWithoutBackupSaysTheStoreStartsEmpty)
{
    writeText(mainFile(), "garbage");
    LogCapture log;
    ProgressStore store;
    ASSERT_TRUE(store.open(dir.path()));
    // The damage and the lack of a backup are told in one line, unlike the case above, where a
    // second damaged file earns a line of its own.
    ASSERT_EQ(log.lines().size(), 1u) << allLines(log);
    EXPECT_TRUE(log.contains("no backup; starting with empty progress"));
    EXPECT_EQ(readText(dir / "progress.json.damaged-1"), "garbage");
}

TEST_F(ProgressStoreFiles, keptAsideFilesAreNeverOverwritten)
{
    // Numbers 1 and 2 are taken, so the new file must become 3. A rename onto an existing name
    // would replace that file without any error.
    writeText(dir / "progress.json.damaged-1", "first");
    writeText(dir / "progress.json.damaged-2", "second");
    writeText(mainFile(), "third");
    writeText(backupFile(), kGoodBackup);
    LogCapture log;
    ProgressStore store;
    ASSERT_TRUE(store.open(dir.path()));
    EXPECT_TRUE(log.contains("progress.json.damaged-3")) << allLines(log);
    EXPECT_EQ(readText(dir / "progress.json.damaged-1"), "first");
    EXPECT_EQ(readText(dir / "progress.json.damaged-2"), "second");
    EXPECT_EQ(readText(dir / "progress.json.damaged-3"), "third");
}

TEST_F(ProgressStoreFiles, missingMainFileIsRestoredFromTheBackup)
{
    // A backup without a main file is not a fresh start: an empty folder opens silently, but here
    // progress existed, so the restore is reported.
    writeText(backupFile(), kGoodBackup);
    LogCapture log;
    ProgressStore store;
    ASSERT_TRUE(store.open(dir.path()));
    ASSERT_EQ(warningCount(log), 1) << allLines(log);
    EXPECT_TRUE(log.contains("is missing; restored progress from the backup"));
    EXPECT_EQ(store.getInt("Fail"), 7);
    // The restored values count as unsaved, so this flush writes the main file again without any
    // new change from the game.
    ASSERT_TRUE(store.flush());
    EXPECT_EQ(nlohmann::json::parse(readText(mainFile()))["ints"]["Fail"], 7);
}

// --- Unusable folders ------------------------------------------------------------------------------

// A folder entry in the way of the temporary file makes every persist fail, even for root.
TEST_F(ProgressStoreFiles, failingPersistWarnsOnceKeepsTheChangesAndRetries)
{
    ProgressStore store;
    ASSERT_TRUE(store.open(dir.path()));
    store.setInt("counter", 1);
    ASSERT_TRUE(store.flush());
    // Made after open, because opening clears leftovers under this name. From here on the store
    // cannot create its temporary file.
    fs::create_directory(dir / "progress.json.tmp");

    LogCapture log;
    // Nineteen saves fail in a row, each with a new value. The log must hold one line for all of
    // them, and memory must keep the latest value, 20.
    for (int frame = 2; frame <= 20; ++frame) {
        store.setInt("counter", frame);
        EXPECT_FALSE(store.flush());
    }
    EXPECT_EQ(log.lines().size(), 1u) << allLines(log);
    EXPECT_TRUE(log.contains("cannot save progress to " + dir.path().string()));
    EXPECT_TRUE(store.isDirty());
    EXPECT_EQ(store.getInt("counter"), 20);
    EXPECT_EQ(nlohmann::json::parse(readText(mainFile()))["ints"]["counter"], 1) << "old file untouched";

    fs::remove(dir / "progress.json.tmp");
    // No new write came before this flush: the changes kept from the failed saves are what it has
    // to store.
    EXPECT_TRUE(store.flush());
    EXPECT_FALSE(store.isDirty());
    EXPECT_TRUE(log.contains("saved to " + dir.path().string() + " again"));
    ProgressStore again;
    ASSERT_TRUE(again.open(dir.path()));
    EXPECT_EQ(again.getInt("counter"), 20);

    // After a success, the next failure is reported again.
    fs::create_directory(dir / "progress.json.tmp");
    store.setInt("counter", 21);
    EXPECT_FALSE(store.flush());
    // The capture still holds the warning from the loop, so 2 means that this failure added one
    // more. The success in between is what allows the warning again.
    EXPECT_EQ(log.count("cannot save progress"), 2);
}

TEST_F(ProgressStoreFiles, folderUnusableAtOpenWorksInMemoryThenKeepsWhatTheFolderHolds)
{
    // A regular file under the folder's name, so the folder can be neither created nor used until
    // the file is removed.
    fs::path folder = dir / "blocked";
    writeText(folder, "a file where the folder should be");

    LogCapture log;
    ProgressStore store;
    // A false result does not disable the store: it keeps the path, holds writes in memory and
    // tries the folder again at each flush.
    EXPECT_FALSE(store.open(folder));
    EXPECT_EQ(log.lines().size(), 1u) << allLines(log);
    EXPECT_TRUE(log.contains("cannot use the progress folder " + folder.string()));
    store.setInt("New", 3);
    store.setInt("Both", 2);
    EXPECT_EQ(store.getInt("New"), 3);
    for (int frame = 0; frame < 10; ++frame)
        EXPECT_FALSE(store.flush());
    EXPECT_EQ(log.lines().size(), 1u) << "warned once: " << allLines(log);

    // The folder appears with progress of its own; nothing of either side is lost.
    fs::remove(folder);
    {
        ProgressStore other;
        ASSERT_TRUE(other.open(folder));
        other.setInt("Old", 5);
        other.setInt("Both", 1);
        ASSERT_TRUE(other.flush());
    }
    // This flush reads the folder for the first time and lays the session's writes over it: "Old"
    // 5 comes from disk, "New" 3 from memory, and for "Both" the 2 in memory wins over the 1 on
    // disk.
    EXPECT_TRUE(store.flush());
    ProgressStore again;
    ASSERT_TRUE(again.open(folder));
    EXPECT_EQ(again.getInt("Old"), 5);
    EXPECT_EQ(again.getInt("New"), 3);
    EXPECT_EQ(again.getInt("Both"), 2) << "this session's write is the newer one";
}

TEST_F(ProgressStoreFiles, deleteEverythingBeforeTheFolderWasReadAlsoClearsIt)
{
    fs::path folder = dir / "blocked";
    writeText(folder, "a file where the folder should be");
    LogCapture log;
    ProgressStore store;
    EXPECT_FALSE(store.open(folder));
    // The store is empty at this point, but the deletion has to be remembered until the folder can
    // be read. Otherwise the merge at the first successful flush would bring "Old" back. "New" is
    // written afterwards and so survives.
    store.deleteAll();
    store.setInt("New", 3);

    fs::remove(folder);
    {
        ProgressStore other;
        ASSERT_TRUE(other.open(folder));
        other.setInt("Old", 5);
        ASSERT_TRUE(other.flush());
    }
    EXPECT_TRUE(store.flush());
    ProgressStore again;
    ASSERT_TRUE(again.open(folder));
    EXPECT_FALSE(again.hasKey("Old"));
    EXPECT_EQ(again.getInt("New"), 3);
}

// --- Files that exist but cannot be read ------------------------------------------------------------

bool anyDamagedFile(const fs::path& folder)
{
    // Matches any part of the name, so files kept aside from the main file and from the backup are
    // both found, whatever their number.
    for (const auto& entry : fs::directory_iterator(folder))
        if (entry.path().filename().string().find("damaged") != std::string::npos)
            return true;
    return false;
}

// Permission denied after a restore, an I/O error, too many open files, something that is not a file:
// none of these is damage. The file stays as it is, the game plays on in memory, and once the file
// can be read its progress and this session's writes are both kept.
TEST_F(ProgressStoreFiles, unreadableFileIsLeftUntouchedAndReadOnceItCanBe)
{
    struct Case {
        const char* name;
        // block puts the obstacle in place after a good file has been written, and unblock takes
        // it away so that the same store can try again.
        std::function<void(const fs::path&, FaultyFiles&)> block, unblock;
        const char* reason;
    };
    // Builds a block step that lets one kind of operation fail on one file; a result of 0 lets the
    // call through. Everything is captured by value because the returned functions run long after
    // this call has ended. The name is compared at its end, so "progress.json" does not match
    // "progress.json.bak".
    auto failing = [](const char* file, Op when, int error) {
        return [=](const fs::path&, FaultyFiles& files) {
            files.fault = [=](Op op, const std::string& path) {
                return op == when && test::endsWith(path, file) ? error : 0;
            };
        };
    };
    auto clearFault = [](const fs::path&, FaultyFiles& files) { files.fault = nullptr; };
    // Removes the entry first: writing through the old name would wait on the FIFO or go to the
    // device behind the link. Removing a link leaves its target alone.
    auto replaceWithGood = [](const fs::path& folder, FaultyFiles&) {
        fs::remove(folder / "progress.json");
        writeText(folder / "progress.json", kGoodBackup);
    };
    // The rows cover errors from opening and reading, and entries that are not regular files. The
    // last one grows the file to 64 << 20 bytes, 67108864, which must be refused for its size
    // before its contents are judged as damage.
    const Case cases[] = {
        {"permission denied", failing("progress.json", Op::OpenRead, EACCES), clearFault,
         "Permission denied"},
        {"I/O error", failing("progress.json", Op::Read, EIO), clearFault, "Input/output error"},
        {"too many open files", failing("progress.json", Op::OpenRead, EMFILE), clearFault,
         "Too many open files"},
        {"backup unreadable, main missing",
         [&](const fs::path& folder, FaultyFiles& files) {
             // Leaves just the backup and makes it unreadable. The store must not take this for an
             // empty folder, or the next save would start over without the progress in the backup.
             fs::rename(folder / "progress.json", folder / "progress.json.bak");
             failing("progress.json.bak", Op::OpenRead, EACCES)(folder, files);
         },
         clearFault, "Permission denied"},
        {"a FIFO",
         [](const fs::path& folder, FaultyFiles&) {
             // Opening a FIFO for reading normally waits until somebody writes to it, so a store
             // that did not check what it opens would hang the game at start.
             fs::remove(folder / "progress.json");
             ASSERT_EQ(::mkfifo((folder / "progress.json").c_str(), 0600), 0);
         },
         replaceWithGood, "not a regular file"},
        {"linked to /dev/zero",
         [](const fs::path& folder, FaultyFiles&) {
             // Reading /dev/zero never reaches an end, so loading until end of file would not
             // return.
             fs::remove(folder / "progress.json");
             fs::create_symlink("/dev/zero", folder / "progress.json");
         },
         replaceWithGood, "not a regular file"},
        {"a folder",
         [](const fs::path& folder, FaultyFiles&) {
             fs::remove(folder / "progress.json");
             fs::create_directory(folder / "progress.json");
         },
         [&](const fs::path& folder, FaultyFiles& files) {
             // remove_all also copes with a folder that has something in it. The remove inside
             // replaceWithGood then finds nothing, which is not an error.
             fs::remove_all(folder / "progress.json");
             replaceWithGood(folder, files);
         },
         "not a regular file"},
        {"far too large",
         [](const fs::path& folder, FaultyFiles&) { fs::resize_file(folder / "progress.json", 64 << 20); },
         replaceWithGood, "larger than"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TempFolder folder;
        writeText(folder / "progress.json", kGoodBackup);
        FaultyFiles files;
        c.block(folder.path(), files);
        // Read for regular files alone, since reading the FIFO or the device here would hang the
        // test itself. The check follows links, so the link to /dev/zero counts as not regular.
        std::string before =
            fs::is_regular_file(folder / "progress.json") ? readText(folder / "progress.json") : "";

        LogCapture log;
        ProgressStore store;
        store.setFiles(files);
        EXPECT_FALSE(store.open(folder.path()));
        ASSERT_EQ(log.lines().size(), 1u) << allLines(log);
        EXPECT_EQ(log.lines()[0].level, LogLevel::Warning);
        EXPECT_TRUE(log.contains(c.reason)) << allLines(log);
        EXPECT_TRUE(log.contains("untouched")) << allLines(log);
        // Written while the file is out of reach. It must be neither lost nor saved over the
        // unread file, so the flushes below have to fail.
        store.setInt("New", 3);
        for (int frame = 0; frame < 5; ++frame)
            EXPECT_FALSE(store.flush());
        EXPECT_EQ(log.lines().size(), 1u) << "said once: " << allLines(log);
        EXPECT_FALSE(anyDamagedFile(folder.path()));
        if (fs::is_regular_file(folder / "progress.json")) {
            EXPECT_EQ(readText(folder / "progress.json"), before) << "left as it was";
        }

        c.unblock(folder.path(), files);
        // The retry first loads the file and then saves the merged result, which is why both
        // "Fail" 7 and "New" 3 are found afterwards.
        EXPECT_TRUE(store.flush());
        EXPECT_TRUE(log.contains("saved to " + folder.path().string() + " again"));
        ProgressStore again;
        ASSERT_TRUE(again.open(folder.path()));
        EXPECT_EQ(again.getInt("Fail"), 7) << "the file's progress is kept";
        EXPECT_EQ(again.getInt("New"), 3) << "and this session's on top";
    }
}

// While the main file cannot be read, a readable backup is what the store plays from, in memory: the
// main file is newer and stays as it is, and once it can be read its values come back with this
// session's writes on top.
TEST_F(ProgressStoreFiles, unreadableFileWithAGoodBackupPlaysFromTheBackupInMemory)
{
    writeText(backupFile(),
              R"({"version": 1, "ints": {"Fail": 2, "Saved": 1}, "floats": {"TimerSeconds": 9.5}})");
    fs::create_directory(mainFile());
    LogCapture log;
    ProgressStore store;
    EXPECT_FALSE(store.open(dir.path()));
    ASSERT_EQ(log.lines().size(), 1u) << allLines(log);
    EXPECT_TRUE(log.contains("playing from the backup progress.json.bak in memory")) << allLines(log);
    EXPECT_FALSE(store.isLoaded());
    EXPECT_TRUE(store.isPlayingFromBackup());
    EXPECT_EQ(store.getInt("Saved"), 1) << "the saved game is there to continue";
    EXPECT_EQ(store.getFloat("TimerSeconds"), 9.5f);
    const std::string backupBefore = readText(backupFile());
    store.setInt("Fail", 3);
    for (int frame = 0; frame < 5; ++frame)
        EXPECT_FALSE(store.flush());
    EXPECT_EQ(log.lines().size(), 1u) << "said once: " << allLines(log);
    EXPECT_TRUE(fs::is_directory(mainFile())) << "left untouched";
    EXPECT_EQ(readText(backupFile()), backupBefore);

    fs::remove(mainFile());
    writeText(mainFile(),
              R"({"version": 1, "ints": {"Saved": 1, "Crystals": 4}, "floats": {"TimerSeconds": 30.0}})");
    EXPECT_TRUE(store.flush());
    EXPECT_TRUE(store.isLoaded());
    EXPECT_EQ(store.getInt("Crystals"), 4) << "the main file's values come back";
    EXPECT_EQ(store.getFloat("TimerSeconds"), 30.0f) << "over the backup's older ones";
    EXPECT_EQ(store.getInt("Fail"), 3) << "this session's writes stay on top";
}

// A disk with room for two copies of the file: the backup is given up so that the save is not.
TEST_F(ProgressStoreFiles, shortOfSpaceTheBackupGoesBeforeTheSave)
{
    {
        ProgressStore store;
        ASSERT_TRUE(store.open(dir.path()));
        store.setInt("counter", 1);
        ASSERT_TRUE(store.flush());
        store.setInt("counter", 2);
        ASSERT_TRUE(store.flush());
    }
    ASSERT_TRUE(fs::exists(backupFile()));
    FaultyFiles files;
    fs::path bak = backupFile();
    // Asks for the backup at each write, so the answer changes within a single flush: the write
    // fails while the backup exists and succeeds once the store has removed it.
    files.fault = [&](Op op, const std::string& path) {
        return op == Op::Write && test::endsWith(path, "progress.json.tmp") && fs::exists(bak) ? ENOSPC : 0;
    };
    LogCapture log;
    ProgressStore store;
    store.setFiles(files);
    ASSERT_TRUE(store.open(dir.path()));
    // Each of these 48 saves runs into the full disk, because the one before brought the backup
    // back. All must succeed, with a single warning for the lot.
    for (int n = 3; n <= 50; ++n) {
        store.setInt("counter", n);
        ASSERT_TRUE(store.flush()) << allLines(log);
    }
    EXPECT_EQ(warningCount(log), 1) << allLines(log);
    EXPECT_TRUE(log.contains("backup")) << allLines(log);
    EXPECT_EQ(nlohmann::json::parse(readText(mainFile()))["ints"]["counter"], 50);
    // The last save drops the backup holding 48, writes 50 and keeps the former main file, 49, as
    // the new backup.
    EXPECT_EQ(nlohmann::json::parse(readText(backupFile()))["ints"]["counter"], 49)
        << "the backup comes back";
}

TEST_F(ProgressStoreFiles, staleTemporaryFilesAreRemovedAtOpen)
{
    writeText(mainFile(), kGoodBackup);
    // Holds "Fail" 1 against 7 in the main file. An unfinished save never took effect, so it is
    // neither loaded nor kept aside as damage, and no message is due.
    writeText(dir / "progress.json.tmp", "{\"version\": 1, \"ints\": {\"Fail\": 1");
    writeText(dir / "progress.json.bak.tmp", "half a");
    LogCapture log;
    ProgressStore store;
    ASSERT_TRUE(store.open(dir.path()));
    EXPECT_TRUE(log.lines().empty()) << allLines(log);
    EXPECT_FALSE(fs::exists(dir / "progress.json.tmp"));
    EXPECT_FALSE(fs::exists(dir / "progress.json.bak.tmp"));
    EXPECT_EQ(store.getInt("Fail"), 7);
}

TEST_F(ProgressStoreFiles, createdFoldersAreOwnerOnlyWhateverTheUmask)
{
    // With no umask, folders made with the usual mode 0777 would really get it, so the store has
    // to ask for 0700 itself.
    mode_t old = ::umask(0);
    ProgressStore store;
    // The result is checked after the umask is back, since a failing ASSERT leaves the test at
    // once and would pass the empty mask on to later tests.
    bool opened = store.open(dir / "a" / "b" / "c");
    ::umask(old);
    ASSERT_TRUE(opened);
    // Each created level is checked, because a restricted last folder says nothing about the mode
    // of its parents.
    for (const fs::path& level : {dir / "a", dir / "a" / "b", dir / "a" / "b" / "c"})
        EXPECT_EQ(modeOf(level), 0700u) << level;
}

TEST_F(ProgressStoreFiles, damagedFilesAreOwnerOnlyAndOnlyTheNewestFewAreKept)
{
    // Each round is a start that finds new damage and moves it aside under the next number. No
    // backup exists, so nothing but the damaged files builds up.
    for (int start = 1; start <= 8; ++start) {
        // The main file is readable by others here, so moving it aside has to tighten its mode as
        // well; a plain rename would keep 0644.
        writeText(mainFile(), "garbage " + std::to_string(start));
        ::chmod(mainFile().c_str(), 0644);
        LogCapture log;
        ProgressStore store;
        ASSERT_TRUE(store.open(dir.path()));
    }
    std::vector<std::string> kept;
    for (const auto& entry : fs::directory_iterator(dir.path())) {
        std::string name = entry.path().filename().string();
        if (name.find("damaged") != std::string::npos) {
            kept.push_back(readText(entry.path()));
            EXPECT_EQ(modeOf(entry.path()), 0600u) << name;
        }
    }
    // A directory is listed in no particular order. Sorting as text is enough because the numbers
    // have one digit.
    std::sort(kept.begin(), kept.end());
    EXPECT_EQ(kept,
              (std::vector<std::string>{"garbage 4", "garbage 5", "garbage 6", "garbage 7", "garbage 8"}));
    // Eight files with five kept leaves 4 to 8. The numbers freed by removal are not used again,
    // so a higher number means a newer file.
    EXPECT_EQ(readText(dir / "progress.json.damaged-8"), "garbage 8") << "numbers go on up";
}

TEST_F(ProgressStoreFiles, folderInASymlinkLoopIsRefusedInOneLine)
{
    // The two links point at each other, so no path through them can be resolved. Opening must
    // turn that error into a plain false and a single message, and the store must keep working in
    // memory.
    fs::create_symlink(dir / "loop2", dir / "loop1");
    fs::create_symlink(dir / "loop1", dir / "loop2");
    LogCapture log;
    ProgressStore store;
    EXPECT_FALSE(store.open(dir / "loop1" / "data"));
    EXPECT_EQ(log.lines().size(), 1u) << allLines(log);
    store.setInt("Fail", 1);
    EXPECT_FALSE(store.flush());
    EXPECT_EQ(store.getInt("Fail"), 1);
}

} // namespace
