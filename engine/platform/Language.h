#pragma once
// The language of the game's texts, decided in one place: the --lang choice when one was given,
// otherwise the device's language at the moment of asking (a change while the game runs counts for
// texts chosen afterwards).
#include <string>
#include <string_view>

namespace eng {

class Language {
public:
    // A lowercase two-letter ISO 639-1 code ("ru", "en") that wins over the device; empty: none.
    void setOverride(std::string code);
    // The chosen language as a lowercase two-letter code; "en" when none is known.
    std::string code() const;
    bool is(std::string_view twoLetterCode) const { return code() == twoLetterCode; }

private:
    std::string override_;
};

// The device's language as a lowercase two-letter code, "en" when none is known. On the desktop the
// POSIX order decides: the first of LC_ALL, LC_MESSAGES, LANGUAGE (a colon-separated list), LANG
// that is set and not empty ("C" and "POSIX" there mean English); on Android the system's preferred
// locales. Reads the settings on every call; needs no SDL_Init.
std::string detectDeviceLanguage();

// "ru_RU.UTF-8", "pt-BR" or "RU" gives "ru", "pt"; a value that does not start with exactly two
// letters ("C", "POSIX", "fil_PH") gives "".
std::string twoLetterLanguageCode(std::string_view locale);

} // namespace eng
