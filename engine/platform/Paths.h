#pragma once
// Where the game keeps its progress and finds its assets.
#include <filesystem>
#include <string>

namespace eng {

// The folder for the player's progress of the app `appName` ("Emberleap"): SDL's per-user preference
// folder <appName> (created by SDL; ~/.local/share/<appName> on Linux), else $XDG_DATA_HOME/<appName>,
// else ~/.local/share/<appName>, else "<appName>-data" in the working folder. The fallbacks are not
// created here; the progress store creates its folder.
//
// Earlier builds kept progress one level deeper, in <appName>/<appName>. When that old folder holds
// files and the new folder holds none of the same names, they are moved up (a rename, so nothing is
// copied half-way); when a move fails, the old folder is returned and used as it is.
std::filesystem::path defaultDataDir(const std::string& appName);

// Moves the files of `oldDir` into `newDir` when `newDir` has none of them yet; removes `oldDir` when it
// ends up empty. Returns the folder that holds the progress afterwards: `newDir`, or `oldDir` when
// something could not be moved (said in the log).
std::filesystem::path adoptOldDataDir(const std::filesystem::path& oldDir,
                                      const std::filesystem::path& newDir);

// The folder for the player's settings of `appName`: $XDG_CONFIG_HOME/<appName>, else
// ~/.config/<appName>; `dataDir` itself on Android or with no home folder. Earlier builds kept the
// settings in the data folder: the files named `fileName` or starting with it (its backup and the
// copies set aside) move from `dataDir` once, when the settings folder holds none of them yet. When a
// move fails, what moved goes back and `dataDir` is returned and used as it is: nothing is split or lost.
std::filesystem::path defaultSettingsDir(const std::string& appName, const std::filesystem::path& dataDir,
                                         const std::string& fileName);

// The asset folder: $EMBERLEAP_ASSETS when set and not empty; else the "assets" folder next to the
// executable when it exists (the build tree); else `installed` relative to the executable's folder
// when given and it exists (an installed game: "../share/<app>/assets"); else "assets" next to the
// executable, or in the working folder when the executable's folder is unknown.
std::filesystem::path assetDir(const std::filesystem::path& installed = {});

} // namespace eng
