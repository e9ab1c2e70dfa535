#include "engine/platform/Paths.h"

#include "ScopedEnv.h"
#include "TempFolder.h"

#include <algorithm>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;

TEST(Paths, assetDirIsNextToTheExecutableUnlessOverridden)
{
    test::ScopedEnv env;
    // Cleared first, so that an override in the caller's environment cannot decide the result.
    env.set("EMBERLEAP_ASSETS", std::nullopt);
    // On Linux this link leads to the running binary; canonical resolves it to the real path.
    fs::path exeFolder = fs::canonical("/proc/self/exe").parent_path();
    EXPECT_EQ(eng::assetDir(), exeFolder / "assets");

    env.set("EMBERLEAP_ASSETS", "");
    EXPECT_EQ(eng::assetDir(), exeFolder / "assets") << "an empty override is no override";

    env.set("EMBERLEAP_ASSETS", "/somewhere/else/assets");
    EXPECT_EQ(eng::assetDir(), fs::path("/somewhere/else/assets"));
}

TEST(Paths, assetDirOfAnInstalledGameIsFoundFromTheExecutable)
{
    test::ScopedEnv env;
    env.set("EMBERLEAP_ASSETS", std::nullopt);
    fs::path exeFolder = fs::canonical("/proc/self/exe").parent_path();
    // The test's own folder has no assets beside it and no installed folder: the default stands.
    ASSERT_FALSE(fs::exists(exeFolder / "assets"));
    // The argument is taken relative to the executable's folder and counts only if it exists. The
    // parent folder used next always does, and equivalent compares the folders themselves, since
    // the returned path may still contain "..".
    EXPECT_EQ(eng::assetDir("../no/such/assets"), exeFolder / "assets");
    // An existing installed folder relative to the executable is taken.
    EXPECT_TRUE(fs::equivalent(eng::assetDir(".."), exeFolder.parent_path()));
}

TEST(Paths, dataDirIsThePerUserPreferenceFolderNamedOnce)
{
    test::TempFolder home;
    test::ScopedEnv env;
    env.set("XDG_DATA_HOME", home.path().string());
    fs::path dir = eng::defaultDataDir("Emberleap");
    EXPECT_TRUE(fs::is_directory(dir)) << dir;
    // Exactly one level below the data home; a name used for both organisation and application
    // would give "Emberleap/Emberleap" here.
    EXPECT_EQ(fs::relative(dir, home.path()), fs::path("Emberleap")) << dir;
}

void writeFile(const fs::path& p, const std::string& text)
{
    fs::create_directories(p.parent_path());
    // The stream is a temporary, so the file is flushed and closed by the end of the statement,
    // before anything reads it.
    std::ofstream(p) << text;
}

std::string readFile(const fs::path& p)
{
    std::ifstream in(p);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

TEST(Paths, progressInTheOldDoubledFolderMovesUpOnce)
{
    test::TempFolder home;
    test::ScopedEnv env;
    env.set("XDG_DATA_HOME", home.path().string());
    // The doubled folder lies inside the new one, so the files move up one level and the new
    // folder exists already.
    const fs::path old = home.path() / "Emberleap" / "Emberleap";
    writeFile(old / "progress.json", "{\"old\": 1}");
    writeFile(old / "progress.json.bak", "{\"older\": 1}");

    // The move happens inside this call; the backup has to come along with the main file.
    fs::path dir = eng::defaultDataDir("Emberleap");
    EXPECT_EQ(fs::relative(dir, home.path()), fs::path("Emberleap"));
    EXPECT_EQ(readFile(dir / "progress.json"), "{\"old\": 1}");
    EXPECT_EQ(readFile(dir / "progress.json.bak"), "{\"older\": 1}");
    EXPECT_FALSE(fs::exists(old)) << "the emptied old folder goes";

    // A second start finds everything in place.
    EXPECT_EQ(eng::defaultDataDir("Emberleap"), dir);
    EXPECT_EQ(readFile(dir / "progress.json"), "{\"old\": 1}");
}

TEST(Paths, progressInBothFoldersKeepsTheNewOneAndTouchesNeither)
{
    test::TempFolder home;
    // Same nesting as in the real layout, but with progress in both places, so moving the old file
    // would overwrite the new one.
    const fs::path fresh = home.path() / "Emberleap", old = fresh / "Emberleap";
    writeFile(fresh / "progress.json", "new");
    writeFile(old / "progress.json", "old");
    // The return value is the folder to use from now on.
    EXPECT_EQ(eng::adoptOldDataDir(old, fresh), fresh);
    EXPECT_EQ(readFile(fresh / "progress.json"), "new");
    EXPECT_EQ(readFile(old / "progress.json"), "old");
}

TEST(Paths, anOldFolderThatCannotBeMovedIsUsedWhereItIs)
{
    test::TempFolder home;
    // The parent "gone" is never created, which gives the rename no place to move to.
    const fs::path fresh = home.path() / "gone" / "Emberleap", old = home.path() / "Emberleap";
    writeFile(old / "progress.json", "old");
    // The new folder does not exist, so the rename fails: the progress stays readable where it was.
    EXPECT_EQ(eng::adoptOldDataDir(old, fresh), old);
    EXPECT_EQ(readFile(old / "progress.json"), "old");
}

TEST(Paths, dataDirFallsBackWhenTheSystemGivesNone)
{
    test::ScopedEnv env;
    env.set("XDG_DATA_HOME", std::nullopt);
    env.set("HOME", std::nullopt); // SDL then has no preference folder
    fs::path dir = eng::defaultDataDir("Emberleap");
    // The fallback is a relative path, so it depends on the working directory.
    EXPECT_EQ(dir, fs::path("Emberleap-data")) << "the app's own folder, spelled as the app";
}

// Settings leave the data folder for the configuration folder once, all their files together.
TEST(Paths, settingsMoveOnceFromTheDataFolderToTheConfigurationFolder)
{
    struct Case {
        const char* name;
        std::vector<std::string> inData, inConfig; // files before
        std::vector<std::string> dataAfter, configAfter;
    };
    const Case cases[] = {
        {"a first start", {}, {}, {}, {}},
        {"an earlier build's settings and their backup move; progress stays",
         {"settings.json", "settings.json.bak", "progress.json"},
         {},
         {"progress.json"},
         {"settings.json", "settings.json.bak"}},
        {"settings already moved: the folder's own are kept, the old ones left alone",
         {"settings.json"},
         {"settings.json"},
         {"settings.json"},
         {"settings.json"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempFolder home;
        test::ScopedEnv env;
        env.set("XDG_CONFIG_HOME", (home.path() / "config").string());
        const fs::path data = home.path() / "data" / "Emberleap",
                       config = home.path() / "config" / "Emberleap";
        fs::create_directories(data);
        for (const std::string& f : c.inData)
            writeFile(data / f, "data " + f);
        for (const std::string& f : c.inConfig)
            writeFile(config / f, "config " + f);
        EXPECT_EQ(eng::defaultSettingsDir("Emberleap", data, "settings.json"), config);
        auto names = [](const fs::path& folder) {
            std::vector<std::string> out;
            std::error_code ec;
            for (fs::directory_iterator it(folder, ec), end; !ec && it != end; it.increment(ec))
                out.push_back(it->path().filename().string());
            std::sort(out.begin(), out.end());
            return out;
        };
        EXPECT_EQ(names(data), c.dataAfter);
        EXPECT_EQ(names(config), c.configAfter);
        for (const std::string& f : c.configAfter)
            EXPECT_EQ(readFile(config / f), (c.inConfig.empty() ? "data " : "config ") + f) << f;
    }
}

TEST(Paths, settingsThatCannotMoveStayInTheDataFolderWhole)
{
    test::TempFolder home;
    test::ScopedEnv env;
    // The configuration folder cannot be made: a file stands where its parent should be.
    writeFile(home.path() / "config", "not a folder");
    env.set("XDG_CONFIG_HOME", (home.path() / "config").string());
    const fs::path data = home.path() / "data";
    writeFile(data / "settings.json", "kept");
    EXPECT_EQ(eng::defaultSettingsDir("Emberleap", data, "settings.json"), data);
    EXPECT_EQ(readFile(data / "settings.json"), "kept");
}

TEST(Paths, settingsFolderIsTheConfigurationHomeOrTheDataFolderWithoutAHome)
{
    test::TempFolder home;
    test::ScopedEnv env;
    env.set("XDG_CONFIG_HOME", std::nullopt);
    env.set("HOME", home.path().string());
    EXPECT_EQ(eng::defaultSettingsDir("Emberleap", home.path() / "d", "settings.json"),
              home.path() / ".config" / "Emberleap");
    env.set("HOME", std::nullopt);
    EXPECT_EQ(eng::defaultSettingsDir("Emberleap", home.path() / "d", "settings.json"), home.path() / "d");
}

} // namespace
