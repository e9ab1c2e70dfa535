#include "engine/platform/Language.h"

#include <SDL.h>

namespace eng {
namespace {

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

// "pt-BR" or "RU" gives "pt" or "ru"; anything that does not start with exactly two letters gives "".
std::string twoLetterCode(const char* language)
{
    if (!isAsciiLetter(language[0]) || !isAsciiLetter(language[1]) || isAsciiLetter(language[2]))
        return {};
    std::string code(language, 2);
    for (char& c : code)
        c = char(c | 0x20);
    return code;
}

} // namespace

std::string detectDeviceLanguage()
{
    std::string code;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        for (const SDL_Locale* l = locales; l->language && code.empty(); ++l)
            code = twoLetterCode(l->language);
        SDL_free(locales);
    }
    return code.empty() ? "en" : code;
}

} // namespace eng
