// The game's maps open in the map editor's rasterizer (tmxrasterizer, Debian package tiled), so they
// stay editable and renderable for review.
#include <cstdlib>
#include <filesystem>
#include <gtest/gtest.h>
#include <string>

namespace {

class MapRasterizer : public ::testing::TestWithParam<const char*> {};

TEST_P(MapRasterizer, TheMapOpensAndRenders)
{
    if (std::system("command -v tmxrasterizer > /dev/null 2>&1") != 0)
        GTEST_SKIP() << "tmxrasterizer (Debian package tiled) is not installed";
    const std::string map = GetParam();
    const std::filesystem::path out = std::filesystem::path(EMBERLEAP_BINARY_DIR) / (map + "_map.png");
    std::filesystem::remove(out);
    const std::string cmd = "QT_QPA_PLATFORM=offscreen tmxrasterizer '" EMBERLEAP_SOURCE_DIR "/assets/maps/" +
                            map + ".tmj' '" + out.string() + "' > /dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    EXPECT_TRUE(std::filesystem::exists(out) && std::filesystem::file_size(out) > 0);
}

INSTANTIATE_TEST_SUITE_P(GameMaps, MapRasterizer, ::testing::Values("testworld", "world"));

} // namespace
