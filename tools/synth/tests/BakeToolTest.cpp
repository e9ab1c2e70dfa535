// The baking tool as the build runs it: a clip for a good recipe, one line and no clip for a bad one.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <sys/wait.h>

namespace {

namespace fs = std::filesystem;

// Outcome of one run of the tool: its exit status, or -1 if it did not exit normally, and all it
// wrote to stderr.
struct BakeResult {
    int status = 0;
    std::string errors;
};

// Runs the real executable through the shell, in a scratch folder that each test gets for itself.
class BakeTool : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The test's name is part of the path, so tests of this fixture running at the same time
        // do not share files.
        dir_ = fs::temp_directory_path() /
               ("synth_bake_" + std::string(::testing::UnitTest::GetInstance()->current_test_info()->name()));
        // Clears what an interrupted earlier run may have left, which could otherwise pass for a
        // fresh clip.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
    }
    void TearDown() override { fs::remove_all(dir_); }

    fs::path write(const std::string& name, const std::string& text)
    {
        // The unnamed stream closes at the end of this statement, so the text is on disk before
        // the tool reads it.
        std::ofstream(dir_ / name) << text;
        return dir_ / name;
    }

    BakeResult bake(const fs::path& recipe, const fs::path& clip)
    {
        const fs::path errors = dir_ / "stderr.txt";
        // Each path is quoted so that spaces in it do not split the argument.
        const std::string command = std::string("\"") + EMBERLEAP_SYNTH_TOOL + "\" \"" + recipe.string() +
                                    "\" \"" + clip.string() + "\" 2> \"" + errors.string() + "\"";
        BakeResult run;
        const int raw = std::system(command.c_str());
        // system() returns a wait status, not the exit code, so the code has to be extracted.
        run.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : -1;
        std::ostringstream text;
        text << std::ifstream(errors).rdbuf();
        run.errors = text.str();
        return run;
    }

    fs::path dir_;
};

TEST_F(BakeTool, AGoodRecipeBecomesAWavInANewFolder)
{
    const fs::path recipe = write("Blip.json", R"({"version": 1, "kind": "effect",
        "voices": [{"wave": "sine", "frequency": 880, "length": 0.05}]})");
    // Neither folder exists yet, so the tool has to create both.
    const fs::path clip = dir_ / "out" / "sounds" / "Blip.wav";
    const BakeResult run = bake(recipe, clip);
    EXPECT_EQ(run.status, 0);
    EXPECT_EQ(run.errors, "");
    ASSERT_TRUE(fs::exists(clip));
    // A header alone takes 44 bytes; anything above that is sample data.
    EXPECT_GT(fs::file_size(clip), 44u);
    EXPECT_FALSE(fs::exists(clip.string() + ".tmp"));
}

TEST_F(BakeTool, ABadRecipeFailsWithOneLineAndLeavesNoClip)
{
    const fs::path recipe = write("Bad.json", R"({"version": 1, "kind": "effect",
        "voices": [{"wave": "sine", "frequency": -5, "length": 0.05}]})");
    const fs::path clip = dir_ / "Bad.wav";
    const BakeResult run = bake(recipe, clip);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.errors, recipe.string() +
                              ": voices[0].frequency: expected a number above 0 up to 11025 (Hz), got -5\n");
    EXPECT_FALSE(fs::exists(clip));
}

TEST_F(BakeTool, AWrongCommandLineExitsWithTwo)
{
    EXPECT_EQ(bake("--help", dir_ / "x.wav").status, 2);
}

} // namespace
