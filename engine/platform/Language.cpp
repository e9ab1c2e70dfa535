#include "engine/platform/Language.h"

#include <SDL.h>

#include <cstdlib>

namespace eng {
namespace {

bool isAsciiLetter(char c)
{
    return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z');
}

#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
std::string fromPreferredLocales()
{
    std::string code;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        for (const SDL_Locale* l = locales; l->language && code.empty(); ++l)
            code = twoLetterLanguageCode(l->language);
        SDL_free(locales);
    }
    return code;
}
#else
// The variable that decides is the first one set and not empty; a list takes its first usable entry.
std::string fromEnvironment()
{
    for (const char* name : {"LC_ALL", "LC_MESSAGES", "LANGUAGE", "LANG"}) {
        const char* value = std::getenv(name);
        if (!value || !*value)
            continue;
        std::string_view rest(value);
        while (!rest.empty()) {
            const size_t colon = rest.find(':');
            std::string code = twoLetterLanguageCode(rest.substr(0, colon));
            if (!code.empty())
                return code;
            rest = colon == std::string_view::npos ? std::string_view() : rest.substr(colon + 1);
        }
        return {};
    }
    return {};
}
#endif

} // namespace

std::string twoLetterLanguageCode(std::string_view locale)
{
    if (locale.size() < 2 || !isAsciiLetter(locale[0]) || !isAsciiLetter(locale[1]) ||
        (locale.size() > 2 && isAsciiLetter(locale[2])))
        return {};
    std::string code(locale.substr(0, 2));
    // Setting bit 0x20 lowers an ASCII letter ('R' 0x52 becomes 'r' 0x72) and leaves a lowercase
    // one as it is. It holds only for letters, which the test above ensures.
    for (char& c : code)
        c = char(c | 0x20);
    return code;
}

std::string detectDeviceLanguage()
{
#if defined(__ANDROID__) || defined(__EMSCRIPTEN__)
    std::string code = fromPreferredLocales();
#else
    std::string code = fromEnvironment();
#endif
    return code.empty() ? "en" : code;
}

void Language::setOverride(std::string code)
{
    // "RU" is stored as "ru"; a value without a usable code, such as "fil", removes the override.
    override_ = twoLetterLanguageCode(code);
}

std::string Language::code() const
{
    return override_.empty() ? detectDeviceLanguage() : override_;
}

} // namespace eng
