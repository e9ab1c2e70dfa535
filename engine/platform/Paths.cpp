#include "engine/platform/Paths.h"

#include "engine/core/Log.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>
#include <cstdlib>
#include <string>

namespace eng {
namespace {

// An SDL-allocated string as a path; frees it.
std::filesystem::path takeSdlPath(char* s)
{
    std::filesystem::path p(s);
    SDL_free(s);
    return p;
}

const char* nonEmptyEnv(const char* name)
{
    const char* v = std::getenv(name);
    return v && *v ? v : nullptr;
}

} // namespace

std::filesystem::path defaultDataDir(const std::string& appName)
{
    if (char* pref = SDL_GetPrefPath(appName.c_str(), appName.c_str()))
        return takeSdlPath(pref);
    std::string why = SDL_GetError();
    std::string folder = appName;
    std::transform(folder.begin(), folder.end(), folder.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    std::filesystem::path dir;
    if (const char* xdg = nonEmptyEnv("XDG_DATA_HOME"))
        dir = std::filesystem::path(xdg) / folder;
    else if (const char* home = nonEmptyEnv("HOME"))
        dir = std::filesystem::path(home) / ".local" / "share" / folder;
    else
        dir = folder + "-data";
    Log::info("no preference folder from the system (" + why + "); progress goes to " + dir.string());
    return dir;
}

std::filesystem::path assetDir()
{
    if (const char* env = nonEmptyEnv("EMBERLEAP_ASSETS"))
        return env;
    if (char* base = SDL_GetBasePath())
        return takeSdlPath(base) / "assets";
    return "assets";
}

} // namespace eng
