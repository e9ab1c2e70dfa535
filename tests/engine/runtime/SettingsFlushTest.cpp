// The settings reach their file without writing it every frame while they keep changing (a dragged
// slider): a first change at once, then at most twice a second, and the newest value at an app pause.
#include "engine/runtime/Engine.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <unistd.h>

namespace {

std::string fileText(const std::filesystem::path& p)
{
    std::ifstream in(p);
    std::stringstream s;
    s << in.rdbuf();
    return s.str();
}

TEST(SettingsFlush, ADraggedValueIsStoredTwiceASecondAndInFullAtAPause)
{
    const std::filesystem::path dir =
        std::filesystem::temp_directory_path() / ("emberleap-settings-flush-" + std::to_string(::getpid()));
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    {
        eng::EngineConfig c;
        c.assetDir = EMBERLEAP_ASSET_DIR;
        c.mute = true;
        c.dataDir = dir.string();
        eng::Engine e(c);
        std::string error;
        ASSERT_TRUE(e.init({}, error)) << error;
        const std::filesystem::path file = dir / "settings.json";
        auto stored = [&](int v) {
            return fileText(file).find("\"Drag\": " + std::to_string(v)) != std::string::npos;
        };

        e.settings().setInt("Drag", 1);
        e.frame(1 / 60.0f);
        EXPECT_TRUE(stored(1)) << "a first change is stored at once";
        int writes = 0;
        std::string last = fileText(file);
        for (int v = 2; v <= 110; ++v) { // nearly two seconds of dragging
            e.settings().setInt("Drag", v);
            e.frame(1 / 60.0f);
            if (const std::string now = fileText(file); now != last) {
                ++writes;
                last = now;
            }
        }
        EXPECT_GE(writes, 3);
        EXPECT_LE(writes, 5);
        EXPECT_FALSE(stored(110)) << "the newest value waits for the next interval";
        e.appPause(true);
        EXPECT_TRUE(stored(110)) << "an app pause stores it";
        e.appPause(false);
        e.settings().setInt("Drag", 122);
        e.frame(1 / 60.0f);
        e.shutdown();
        EXPECT_TRUE(stored(122)) << "closing stores it";
    }
    std::filesystem::remove_all(dir);
}

} // namespace
