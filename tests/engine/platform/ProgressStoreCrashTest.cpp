// A writer process is killed at random moments while it saves every kept file (the progress, the
// settings, the ghosts, the fall ledger) every frame; whatever it leaves behind must open cleanly, hold
// one frame's consistent values, and never go back in time.
#include "engine/platform/KeptFile.h"
#include "engine/platform/ProgressStore.h"
#include "engine/platform/SettingsStore.h"

#include "TempFolder.h"
#include "engine/core/Log.h"

#include <nlohmann/json.hpp>

#include <gtest/gtest.h>

#include <random>
#include <string>
#include <vector>

#include <csignal>
#include <cstdlib>
#include <fcntl.h>
#include <sys/wait.h>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

// 200 kills in the unit run; the long run (EMBERLEAP_CRASH_KILLS=10000) goes through many more
// kill points with the same seed.
int killCount()
{
    const char* env = std::getenv("EMBERLEAP_CRASH_KILLS");
    int n = env ? std::atoi(env) : 0;
    return n > 0 ? n : 200;
}
constexpr int kMaxDelayMicroseconds = 5000;
constexpr int kKeysPerFrame = 100; // a file of a few kilobytes, so that kills land inside writes
// The other kept files, each written whole at every frame by the same careful writer.
constexpr const char* kSideFiles[] = {"ghost.bin", "ghost-run.bin", "falls.json"};

// A side file's text at a frame: a few kilobytes that say the frame at both ends.
std::string sideFileText(int frame)
{
    const std::string n = std::to_string(frame);
    return n + "\n" + std::string(4000, char('a' + frame % 26)) + "\n" + n + "\n";
}

// The child's frame loop: every key holds the frame number, then a flush. Says on `ready` when the
// store is open, so that the kills land in the frame loop however slow the start is, and then sends
// the frame number of every completed save. Never returns.
[[noreturn]] void runWriter(const fs::path& folder, const std::vector<std::string>& keys, int ready)
{
    ::fcntl(ready, F_SETFL, O_NONBLOCK); // a full pipe only makes the parent's figure older
    eng::ProgressStore store;
    eng::SettingsStore settings;
    if (!store.open(folder) || !settings.open(folder))
        ::_exit(2);
    std::vector<eng::KeptFile> sideFiles;
    for (const char* name : kSideFiles)
        sideFiles.emplace_back(folder / name, name);
    if (::write(ready, "r", 1) != 1)
        ::_exit(4);
    for (int frame = store.getInt("counter") + 1;; ++frame) {
        for (const std::string& key : keys)
            store.setInt(key, frame);
        store.setFloat("half", float(frame) * 0.5f);
        store.setInt("counter", frame);
        settings.setInt("counter", frame);
        if (!store.flush() || !settings.flush())
            ::_exit(3);
        for (eng::KeptFile& file : sideFiles)
            if (!file.replace(sideFileText(frame)))
                ::_exit(3);
        [[maybe_unused]] ssize_t sent = ::write(ready, &frame, sizeof frame);
    }
}

// The frame a side file was written at, or -1 (a failure) when it is not one whole write.
int sideFileFrame(const fs::path& file)
{
    if (!fs::exists(file))
        return 0;
    const std::string text = test::readText(file);
    const int frame = std::atoi(text.c_str());
    if (frame <= 0 || text != sideFileText(frame)) {
        ADD_FAILURE() << file << " is not one whole write (" << text.size() << " bytes)";
        return -1;
    }
    return frame;
}

// The counter in the backup file, or -1 when there is none.
int backupCounter(const fs::path& folder)
{
    fs::path bak = folder / "progress.json.bak";
    if (!fs::exists(bak))
        return -1;
    auto doc = nlohmann::json::parse(test::readText(bak), nullptr, false);
    if (doc.is_discarded() || !doc["ints"]["counter"].is_number_integer()) {
        ADD_FAILURE() << "damaged backup:\n" << test::readText(bak);
        return -1;
    }
    return doc["ints"]["counter"].get<int>();
}

TEST(ProgressStoreCrash, killedWriterLeavesAWholeFileNeverOlderThanBefore)
{
    test::TempFolder dir;
    std::vector<std::string> keys;
    for (int i = 0; i < kKeysPerFrame; ++i)
        keys.push_back("Key" + std::to_string(i));
    std::mt19937 rng(2024);
    std::uniform_int_distribution<int> delay(0, kMaxDelayMicroseconds);

    const int kills = killCount();
    int last = 0, lastSettings = 0;
    int lastSide[std::size(kSideFiles)] = {};
    for (int kill = 0; kill < kills; ++kill) {
        int ready[2];
        ASSERT_EQ(::pipe(ready), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(ready[0]);
            runWriter(dir.path(), keys, ready[1]);
        }
        ::close(ready[1]);
        char signal = 0;
        bool started = ::read(ready[0], &signal, 1) == 1;
        if (started)
            ::usleep(useconds_t(delay(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ASSERT_EQ(::waitpid(child, &status, 0), child);
        // The last save the writer saw complete before it died.
        int completed = 0;
        for (int frame = 0; ::read(ready[0], &frame, sizeof frame) == sizeof frame;)
            completed = frame;
        ::close(ready[0]);
        ASSERT_TRUE(started && WIFSIGNALED(status))
            << "the writer stopped by itself with " << WEXITSTATUS(status);

        SCOPED_TRACE("kill " + std::to_string(kill));
        int backup = backupCounter(dir.path());
        eng::LogCapture log;
        eng::ProgressStore store;
        ASSERT_TRUE(store.open(dir.path()));
        ASSERT_TRUE(log.lines().empty()) << log.lines()[0].text;
        int counter = store.getInt("counter");
        for (const std::string& key : keys)
            ASSERT_EQ(store.getInt(key), counter) << key << ": the file mixes two frames";
        ASSERT_EQ(store.getFloat("half"), float(counter) * 0.5f);
        ASSERT_GE(counter, backup) << "the main file is older than the backup";
        ASSERT_GE(counter, last) << "progress went backwards";
        ASSERT_GE(counter, completed) << "behind the last completed save";
        eng::SettingsStore settings;
        ASSERT_TRUE(settings.open(dir.path()));
        ASSERT_TRUE(log.lines().empty()) << log.lines()[0].text;
        ASSERT_GE(settings.getInt("counter"), completed) << "settings behind the last completed save";
        ASSERT_GE(settings.getInt("counter"), lastSettings) << "settings went backwards";
        lastSettings = settings.getInt("counter");
        for (size_t i = 0; i < std::size(kSideFiles); ++i) {
            const int frame = sideFileFrame(dir / kSideFiles[i]);
            ASSERT_GE(frame, 0);
            ASSERT_GE(frame, completed) << kSideFiles[i] << " behind the last completed write";
            ASSERT_GE(frame, lastSide[i]) << kSideFiles[i] << " went backwards";
            lastSide[i] = frame;
        }
        last = counter;
    }
    EXPECT_GT(last, 0) << "the writer never completed a save; the test proved nothing";
    std::printf("[          ] %d kills, %d frames saved\n", kills, last);
}

} // namespace
