#include "engine/platform/Language.h"

#include "ScopedEnv.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// SDL reads the desktop's locale from LANG, then the fallbacks listed in LANGUAGE.
TEST(Language, firstPreferredLocaleGivesALowercaseTwoLetterCode)
{
    struct Case {
        std::optional<std::string> lang;
        std::optional<std::string> language;
        const char* expected;
    };
    const Case cases[] = {
        {"ru_RU.UTF-8", std::nullopt, "ru"},
        {"de_DE", std::nullopt, "de"},
        {"PT_BR.UTF-8", std::nullopt, "pt"},
        {"en_GB.UTF-8@euro", std::nullopt, "en"},
        {"C.UTF-8", "fr:en", "fr"},
        {"C", std::nullopt, "en"},
        {"POSIX", std::nullopt, "en"},
        {"fil_PH", "es_ES", "es"},
        {std::nullopt, std::nullopt, "en"},
        {std::nullopt, "uk", "uk"},
        {"", "", "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.lang.value_or("(unset)") + " / " + c.language.value_or("(unset)"));
        test::ScopedEnv env;
        env.set("LANG", c.lang);
        env.set("LANGUAGE", c.language);
        EXPECT_EQ(eng::detectDeviceLanguage(), c.expected);
    }
}

} // namespace
