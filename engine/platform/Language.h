#pragma once
// The device's language, for choosing the game's texts.
#include <string>

namespace eng {

// The first of the user's preferred languages (SDL's preferred locales) as a lowercase two-letter
// ISO 639-1 code such as "ru" or "en"; "en" when none is known. Locales without such a code
// ("C", "POSIX") are skipped. Reads the system settings on every call; needs no SDL_Init.
std::string detectDeviceLanguage();

} // namespace eng
