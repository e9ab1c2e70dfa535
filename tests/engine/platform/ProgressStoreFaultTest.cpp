// Every step of a save (each open, write, sync, close, link, rename and unlink) made to fail with a
// full disk, an I/O error and a read-only file system, once or from that step on: the progress on
// disk is always whole and never older than before the save, and the save succeeds once the fault
// clears.
#include "engine/platform/ProgressStore.h"

#include "FaultyFiles.h"
#include "TempFolder.h"
#include "engine/core/Log.h"
#include "engine/platform/KeptFile.h"

#include <gtest/gtest.h>

#include <cstring>
#include <string>

namespace {

namespace fs = std::filesystem;
using Op = test::FaultyFiles::Op;

// What a fresh start of the game reads from the folder; fails the test on any sign of damage.
int counterOnDisk(const fs::path& folder)
{
    eng::LogCapture log;
    eng::ProgressStore store;
    EXPECT_TRUE(store.open(folder));
    for (const auto& line : log.lines())
        ADD_FAILURE() << "a fresh start said: " << line.text;
    return store.getInt("counter");
}

TEST(ProgressStoreFaults, everyStepOfASaveCanFailWithoutLosingTheSavedProgress)
{
    for (int error : {ENOSPC, EIO, EROFS}) {
        for (bool persistent : {false, true}) {
            bool reachedEnd = false;
            for (int step = 1; !reachedEnd; ++step) {
                SCOPED_TRACE(std::string(std::strerror(error)) + (persistent ? " from step " : " at step ") +
                             std::to_string(step));
                ASSERT_LT(step, 100) << "a save of more than 100 steps";
                test::TempFolder dir;
                {
                    eng::ProgressStore writer; // a main file and a backup, as after a while of play
                    ASSERT_TRUE(writer.open(dir.path()));
                    writer.setInt("counter", 1);
                    ASSERT_TRUE(writer.flush());
                    writer.setInt("counter", 2);
                    ASSERT_TRUE(writer.flush());
                }

                test::FaultyFiles files;
                int calls = 0;
                bool armed = false, cleared = false;
                files.fault = [&](Op op, const std::string&) {
                    if (!armed || op == Op::OpenRead || op == Op::Read || op == Op::Fstat)
                        return 0;
                    ++calls;
                    bool hit = calls == step || (persistent && calls > step);
                    return hit && !cleared ? error : 0;
                };
                eng::LogCapture log;
                eng::ProgressStore store;
                store.setFiles(files);
                ASSERT_TRUE(store.open(dir.path()));
                store.setInt("counter", 3);
                armed = true;
                bool saved = store.flush();
                reachedEnd = calls < step;

                int onDisk = counterOnDisk(dir.path());
                EXPECT_GE(onDisk, 2) << "older than the last completed save";
                if (saved)
                    EXPECT_EQ(onDisk, 3);
                else
                    EXPECT_TRUE(log.contains("cannot save progress")) << "a failed save is not silent";

                cleared = true;
                EXPECT_TRUE(store.flush()) << "the save succeeds once the fault clears";
                EXPECT_EQ(counterOnDisk(dir.path()), 3);
            }
        }
    }
}

// The same for the other kept files (ghosts, fall ledger): each step of a replace fails once or from
// then on; the file on disk is the old one or the new one, never part of one, no temporary file stays,
// the failure is said once however often the caller retries, and a retry succeeds once it clears.
TEST(KeptFileFaults, everyStepOfAReplaceCanFailWithoutLosingTheFile)
{
    for (int error : {ENOSPC, EIO, EROFS}) {
        for (bool persistent : {false, true}) {
            bool reachedEnd = false;
            for (int step = 1; !reachedEnd; ++step) {
                SCOPED_TRACE(std::string(std::strerror(error)) + (persistent ? " from step " : " at step ") +
                             std::to_string(step));
                ASSERT_LT(step, 50);
                test::TempFolder dir;
                const fs::path file = dir / "falls.json";
                ASSERT_TRUE(eng::KeptFile(file, "fall ledger").replace("old"));
                test::FaultyFiles files;
                int calls = 0;
                bool cleared = false;
                files.fault = [&](Op op, const std::string&) {
                    if (op == Op::OpenRead || op == Op::Read || op == Op::Fstat)
                        return 0;
                    ++calls;
                    bool hit = calls == step || (persistent && calls > step);
                    return hit && !cleared ? error : 0;
                };
                eng::LogCapture log;
                eng::KeptFile kept(file, "fall ledger", files);
                bool saved = kept.replace("new");
                reachedEnd = calls < step;
                const std::string onDisk = test::readText(file);
                EXPECT_TRUE(onDisk == "old" || onDisk == "new") << onDisk;
                if (saved) {
                    EXPECT_EQ(onDisk, "new");
                }
                if (!persistent) { // a fault that lasts may also stop the clean-up; the next save does it
                    EXPECT_FALSE(fs::exists(dir / "falls.json.tmp")) << "a temporary file is left behind";
                }
                for (int again = 0; again < 10 && !saved; ++again)
                    saved = kept.replace("new"); // a persistent fault: said once, not every try
                EXPECT_LE(log.count("cannot save the fall ledger"), 1 + (persistent ? 1 : 0));
                if (!saved) {
                    EXPECT_TRUE(log.contains("cannot save the fall ledger")) << "a failed save is silent";
                }
                cleared = true;
                EXPECT_TRUE(kept.replace("new")) << "the save succeeds once the fault clears";
                EXPECT_EQ(test::readText(file), "new");
                EXPECT_FALSE(fs::exists(dir / "falls.json.tmp"));
            }
        }
    }
}

} // namespace
