#include "engine/platform/Paths.h"

#include "ScopedEnv.h"
#include "TempFolder.h"

#include <gtest/gtest.h>

namespace {

namespace fs = std::filesystem;

TEST(Paths, assetDirIsNextToTheExecutableUnlessOverridden)
{
    test::ScopedEnv env;
    env.set("EMBERLEAP_ASSETS", std::nullopt);
    fs::path exeFolder = fs::canonical("/proc/self/exe").parent_path();
    EXPECT_EQ(eng::assetDir(), exeFolder / "assets");

    env.set("EMBERLEAP_ASSETS", "");
    EXPECT_EQ(eng::assetDir(), exeFolder / "assets") << "an empty override is no override";

    env.set("EMBERLEAP_ASSETS", "/somewhere/else/assets");
    EXPECT_EQ(eng::assetDir(), fs::path("/somewhere/else/assets"));
}

TEST(Paths, dataDirIsThePerUserPreferenceFolder)
{
    test::TempFolder home;
    test::ScopedEnv env;
    env.set("XDG_DATA_HOME", home.path().string());
    fs::path dir = eng::defaultDataDir("Emberleap");
    EXPECT_TRUE(fs::is_directory(dir)) << dir;
    EXPECT_EQ(fs::relative(dir, home.path()).begin()->string(), "Emberleap") << dir;
}

TEST(Paths, dataDirFallsBackWhenTheSystemGivesNone)
{
    test::ScopedEnv env;
    env.set("XDG_DATA_HOME", std::nullopt);
    env.set("HOME", std::nullopt); // SDL then has no preference folder
    fs::path dir = eng::defaultDataDir("Emberleap");
    EXPECT_EQ(dir, fs::path("emberleap-data")) << "the app's own folder, named in lower case";
}

} // namespace
