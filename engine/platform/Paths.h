#pragma once
// Where the game keeps its progress and finds its assets.
#include <filesystem>

namespace eng {

// The folder for the player's progress: SDL's per-user preference folder for the game (created by
// SDL), else $XDG_DATA_HOME/emberleap, else ~/.local/share/emberleap, else "emberleap-data" in the
// working folder. The fallbacks are not created here; the progress store creates its folder.
std::filesystem::path defaultDataDir();

// The asset folder: $EMBERLEAP_ASSETS when set and not empty, else the "assets" folder next to the
// executable, else "assets" in the working folder when the executable's folder is unknown.
std::filesystem::path assetDir();

} // namespace eng
