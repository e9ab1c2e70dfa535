// The one reader of asset files: regular files only, each within the size limit, and every failure
// one line that names the file.
#include "engine/platform/AssetReader.h"
#include "TempFolder.h"

#include <SDL_rwops.h>
#include <filesystem>
#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <sys/stat.h>
#include <unistd.h>

namespace fs = std::filesystem;

namespace {

// One table drives both questions, whether a file exists and whether it can be read, because the
// answers may differ: the oversized file exists, yet reading it is refused.
TEST(AssetReader, readsOnlyRegularFilesAndSaysWhyNot)
{
    test::TempFolder dir;
    test::writeText(dir / "scene.json", R"({"version": 1})");
    test::writeText(dir / "empty.json", "");
    fs::create_directory(dir / "folder");
    ASSERT_EQ(::mkfifo((dir / "pipe").c_str(), 0600), 0);
    {
        // Sparse: one byte over the limit without writing it.
        std::FILE* big = std::fopen((dir / "big.ogg").c_str(), "wb");
        // Growing an empty file with ftruncate sets its size without storing data, so the limit is
        // tested without filling the disk.
        ASSERT_TRUE(big);
        ASSERT_EQ(::ftruncate(::fileno(big), eng::AssetReader::kMaxFileBytes + 1), 0);
        std::fclose(big);
    }

    struct Case {
        std::string path;
        bool exists;
        std::string text;  // read when `error` is empty
        std::string error; // the reason after "<file>: "
    };
    const Case cases[] = {
        {"scene.json", true, R"({"version": 1})", ""},
        {"empty.json", true, "", ""},
        {"missing.json", false, "", "cannot open the file"},
        {"folder", false, "", "not a regular file"},
        {"pipe", false, "", "not a regular file"},      // would wait for a writer for ever
        {"/dev/zero", false, "", "not a regular file"}, // would never end
        {"big.ogg", true, "", "larger than 128 MiB, more than any asset"},
    };
    eng::AssetReader reader(dir.path());
    for (const Case& c : cases) {
        SCOPED_TRACE(c.path);
        EXPECT_EQ(reader.exists(c.path), c.exists);
        // Starts with other text, so that reading the empty file has to replace it to pass.
        std::string text = "old", error;
        const bool ok = reader.readText(c.path, text, error);
        EXPECT_EQ(ok, c.error.empty());
        // A failure is the resolved path, a colon and the reason, so a relative name is reported
        // with its folder while /dev/zero stays as it is.
        if (ok)
            EXPECT_EQ(text, c.text);
        else
            EXPECT_EQ(error, reader.resolve(c.path).string() + ": " + c.error);
    }
}

TEST(AssetReader, resolvesAssetPathsUnderItsFolderAndKeepsAbsoluteOnes)
{
    eng::AssetReader reader("/game/assets");
    EXPECT_EQ(reader.resolve("scenes/menu.json"), fs::path("/game/assets/scenes/menu.json"));
    EXPECT_EQ(reader.resolve("/tmp/x.json"), fs::path("/tmp/x.json"));
    // A reader made without a folder leaves a relative path relative.
    EXPECT_EQ(eng::AssetReader().resolve("scenes/menu.json"), fs::path("scenes/menu.json"));
}

TEST(AssetReader, aBrokenJsonFileIsOneLineWithItsPlace)
{
    test::TempFolder dir;
    test::writeText(dir / "bad.json", "{\n  \"version\": 1,\n}");
    eng::AssetReader reader(dir.path());
    nlohmann::json doc;
    std::string error;
    EXPECT_FALSE(reader.readJson("bad.json", doc, error));
    // Finding the text at position 0 makes this a prefix check; the parser's wording after the
    // line number is left open.
    EXPECT_EQ(error.rfind("bad.json: not valid JSON: parse error at line 3", 0), 0u) << error;
    EXPECT_EQ(error.find('\n'), std::string::npos) << error;
}

TEST(AssetReader, streamsOpenThroughTheSameChecks)
{
    test::TempFolder dir;
    test::writeText(dir / "clip.wav", "RIFF");
    std::string error;
    // Opening does not look at the content, so four bytes are enough for a clip. The error is the
    // bare reason, without the file name that readText puts before it.
    eng::RwPtr rw = eng::AssetReader::openFile((dir / "clip.wav").string(), error);
    ASSERT_TRUE(rw) << error;
    EXPECT_EQ(SDL_RWsize(rw.get()), 4);
    EXPECT_FALSE(eng::AssetReader::openFile("/dev/zero", error));
    EXPECT_EQ(error, "not a regular file");
}

} // namespace
