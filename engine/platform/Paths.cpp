#include "engine/platform/Paths.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <cstdlib>
#include <string>
#include <system_error>
#include <vector>

namespace eng {
namespace {

namespace fs = std::filesystem;

// An SDL-allocated string as a path; frees it.
fs::path takeSdlPath(char* s)
{
    fs::path p(s);
    SDL_free(s);
    return p;
}

const char* nonEmptyEnv(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

// The error_code overload does not throw; a path that cannot be examined counts as no folder.
bool isDir(const fs::path& p)
{
    std::error_code ec;
    return fs::is_directory(p, ec);
}

} // namespace

fs::path adoptOldDataDir(const fs::path& oldDir, const fs::path& newDir)
{
    std::error_code ec;
    if (!fs::is_directory(oldDir, ec))
        return newDir;
    // The names are gathered before anything moves, because renaming entries during a directory
    // walk may or may not show up in it. Only regular files are listed; subfolders stay behind.
    std::vector<fs::path> files;
    for (fs::directory_iterator it(oldDir, ec), end; !ec && it != end; it.increment(ec))
        if (it->is_regular_file(ec))
            files.push_back(it->path().filename());
    if (ec) {
        Log::warning("cannot look into the old progress folder " + oldDir.string() + " (" + ec.message() +
                     "): it stays where it is");
        return newDir;
    }
    if (files.empty()) {
        fs::remove(oldDir, ec); // only when empty
        return newDir;
    }
    // All names are checked before the first rename, so a single clash leaves both folders
    // untouched.
    for (const fs::path& f : files)
        if (fs::exists(newDir / f, ec)) {
            // Both hold progress: the new folder is the one in use; the old one is left alone.
            return newDir;
        }
    for (const fs::path& f : files) {
        fs::rename(oldDir / f, newDir / f, ec);
        if (ec) {
            Log::warning("cannot move " + (oldDir / f).string() + " to " + newDir.string() + " (" +
                         ec.message() + "): the progress stays in " + oldDir.string());
            // Put back what moved, so the old folder stays whole.
            for (const fs::path& back : files) {
                if (back == f)
                    break;
                std::error_code ignored;
                fs::rename(newDir / back, oldDir / back, ignored);
            }
            return oldDir;
        }
    }
    // Removes only an empty folder; with a subfolder still inside, the old folder stays and the
    // error is ignored.
    fs::remove(oldDir, ec);
    Log::info("progress moved from " + oldDir.string() + " to " + newDir.string());
    return newDir;
}

fs::path defaultDataDir(const std::string& appName)
{
    // An empty organisation gives one folder named after the app.
    if (char* pref = SDL_GetPrefPath("", appName.c_str())) {
        fs::path dir = takeSdlPath(pref);
        // For an app named "x" the old folder is x/x inside the new folder x.
        return adoptOldDataDir(dir / appName, dir);
    }
    std::string why = SDL_GetError();
    fs::path dir;
    // XDG_DATA_HOME wins over HOME; with neither set, the folder is relative to the working
    // directory.
    if (const char* xdg = nonEmptyEnv("XDG_DATA_HOME"))
        dir = fs::path(xdg) / appName;
    else if (const char* home = nonEmptyEnv("HOME"))
        dir = fs::path(home) / ".local" / "share" / appName;
    else
        dir = appName + "-data";
    Log::info("no preference folder from the system (" + why + "); progress goes to " + dir.string());
    return adoptOldDataDir(dir / appName, dir);
}

fs::path defaultSettingsDir(const std::string& appName, const fs::path& dataDir, const std::string& fileName)
{
#ifdef __ANDROID__
    return dataDir;
#else
    fs::path dir;
    if (const char* xdg = nonEmptyEnv("XDG_CONFIG_HOME"))
        dir = fs::path(xdg) / appName;
    else if (const char* home = nonEmptyEnv("HOME"))
        dir = fs::path(home) / ".config" / appName;
    else
        return dataDir;
    std::error_code ec;
    if (fs::equivalent(dir, dataDir, ec))
        return dir;
    auto settingsFiles = [&fileName](const fs::path& folder) {
        std::vector<fs::path> files;
        std::error_code e;
        for (fs::directory_iterator it(folder, e), end; !e && it != end; it.increment(e))
            if (it->path().filename().string().starts_with(fileName) && it->is_regular_file(e))
                files.push_back(it->path().filename());
        return files;
    };
    const std::vector<fs::path> old = settingsFiles(dataDir);
    if (old.empty() || !settingsFiles(dir).empty())
        return dir;
    fs::create_directories(dir, ec);
    for (size_t i = 0; i < old.size() && !ec; ++i) {
        fs::rename(dataDir / old[i], dir / old[i], ec);
        if (ec) {
            Log::warning("cannot move " + (dataDir / old[i]).string() + " to " + dir.string() + " (" +
                         ec.message() + "): the settings stay in " + dataDir.string());
            for (size_t back = 0; back < i; ++back) {
                std::error_code ignored;
                fs::rename(dir / old[back], dataDir / old[back], ignored);
            }
            return dataDir;
        }
    }
    if (ec) {
        Log::warning("cannot make the settings folder " + dir.string() + " (" + ec.message() +
                     "): the settings stay in " + dataDir.string());
        return dataDir;
    }
    Log::info("settings moved from " + dataDir.string() + " to " + dir.string());
    return dir;
#endif
}

fs::path assetDir(const fs::path& installed)
{
    // The variable wins without a check that the folder exists.
    if (const char* env = nonEmptyEnv("EMBERLEAP_ASSETS"))
        return env;
    char* base = SDL_GetBasePath();
    if (!base)
        return "assets";
    const fs::path exe = takeSdlPath(base);
    // Assets beside the program win over the installed folder. An absolute installed path replaces
    // exe in the join, a relative one is taken from the program's folder. With neither present the
    // result is still exe/assets.
    if (!isDir(exe / "assets") && !installed.empty() && isDir(exe / installed))
        return exe / installed;
    return exe / "assets";
}

} // namespace eng
