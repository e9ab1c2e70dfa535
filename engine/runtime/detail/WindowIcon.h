#pragma once
// The window's own icon (task bars, window switchers): the app's "icon.png" in its asset folder.
#include <SDL.h>
#include <filesystem>

namespace eng::detail {

// Sets the icon from a PNG; a missing or unreadable file leaves SDL's default (said once in the log).
void setWindowIcon(SDL_Window* window, const std::filesystem::path& png);

} // namespace eng::detail
