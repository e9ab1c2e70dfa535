// The settings file (settings.json): any bytes open cleanly as settings (loaded, or kept aside with
// the defaults), the store saves, and a fresh open reads back what it held. The folder is made once.
#include "engine/core/Log.h"
#include "engine/platform/SettingsStore.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <unistd.h>

namespace {

namespace fs = std::filesystem;

const fs::path& folder()
{
    static const fs::path dir = [] {
        eng::Log::setSink([](eng::LogLevel, std::string_view) {});
        std::string pattern = (fs::temp_directory_path() / "emberleap-fuzz-settings-XXXXXX").string();
        if (!::mkdtemp(pattern.data()))
            std::abort();
        return fs::path(pattern);
    }();
    return dir;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const fs::path& dir = folder();
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(dir, ec))
        fs::remove(entry.path(), ec);
    {
        std::ofstream out(dir / "settings.json", std::ios::binary);
        out.write(reinterpret_cast<const char*>(data), std::streamsize(size));
    }
    eng::SettingsStore store;
    store.open(dir);
    store.setInt("Volume.Probe", 1); // makes the store save, whatever it read
    if (!store.flush())
        std::abort();
    eng::SettingsStore again;
    if (!again.open(dir) || again.getInt("Volume.Probe") != 1)
        std::abort();
    for (const char* key : {"Window.Width", "Key.Jump", "Volume.Master"})
        if (again.hasKey(key) != store.hasKey(key) || again.getInt(key) != store.getInt(key) ||
            again.getFloat(key) != store.getFloat(key))
            std::abort();
    return 0;
}
