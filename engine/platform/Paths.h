#pragma once
// Where the game keeps its progress and finds its assets.
#include <filesystem>
#include <string>

namespace eng {

// The folder for the player's progress of the app `appName` ("Emberleap"): SDL's per-user preference
// folder <appName>/<appName> (created by SDL), else $XDG_DATA_HOME/<appname>, else
// ~/.local/share/<appname>, else "<appname>-data" in the working folder (<appname>: the name in lower
// case). The fallbacks are not created here; the progress store creates its folder.
std::filesystem::path defaultDataDir(const std::string& appName);

// The asset folder: $EMBERLEAP_ASSETS when set and not empty, else the "assets" folder next to the
// executable, else "assets" in the working folder when the executable's folder is unknown.
std::filesystem::path assetDir();

} // namespace eng
