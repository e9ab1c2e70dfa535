/*
 * Checks how the device language is worked out from the locale variables and how an explicit
 * choice overrides it. A table sets all four variables for each case and compares the detected
 * code; a second test then changes the override and the environment under one Language object.
 */
#include "engine/platform/Language.h"

#include "ScopedEnv.h"

#include <gtest/gtest.h>

#include <optional>

namespace {

// No value means the variable is unset, which is a different case from set but empty.
struct Locale {
    std::optional<std::string> lcAll, lcMessages, language, lang;
};

// Sets or clears all four, so that no locale of the machine running the test decides a case.
void apply(test::ScopedEnv& env, const Locale& l)
{
    env.set("LC_ALL", l.lcAll);
    env.set("LC_MESSAGES", l.lcMessages);
    env.set("LANGUAGE", l.language);
    env.set("LANG", l.lang);
}

std::string describe(const Locale& l)
{
    auto v = [](const std::optional<std::string>& s) { return s ? "\"" + *s + "\"" : std::string("unset"); };
    return "LC_ALL=" + v(l.lcAll) + " LC_MESSAGES=" + v(l.lcMessages) + " LANGUAGE=" + v(l.language) +
           " LANG=" + v(l.lang);
}

// The desktop's order: the first of LC_ALL, LC_MESSAGES, LANGUAGE, LANG that is set and not empty.
TEST(Language, desktopFollowsThePosixOrderOfTheLocaleVariables)
{
    const std::nullopt_t no = std::nullopt;
    struct Case {
        Locale locale;
        const char* expected;
    };
    // Region, encoding and modifier are cut off and case is folded: "PT_BR.UTF-8" gives "pt". In a
    // LANGUAGE list "C" is passed over, so "C:fr:en" gives "fr", but LC_ALL set to "C" ends the
    // search with "en" although Russian follows. The three-letter "fil" also gives "en".
    const Case cases[] = {
        {{no, no, no, "ru"}, "ru"},
        {{no, no, no, "ru_RU.UTF-8"}, "ru"},
        {{no, no, no, "en"}, "en"},
        {{no, no, no, "de_DE"}, "de"},
        {{no, no, no, "PT_BR.UTF-8"}, "pt"},
        {{no, no, no, "en_GB.UTF-8@euro"}, "en"},
        {{no, no, no, no}, "en"},
        {{"", "", "", ""}, "en"},
        {{"ru_RU.UTF-8", no, no, "en_US.UTF-8"}, "ru"},
        {{"en_US.UTF-8", no, no, "ru_RU.UTF-8"}, "en"},
        {{no, "ru_RU.UTF-8", no, "en_US.UTF-8"}, "ru"},
        {{no, no, "ru", "C.UTF-8"}, "ru"},
        {{no, no, "ru", "en_US.UTF-8"}, "ru"},
        {{no, no, "C:fr:en", "de_DE"}, "fr"},
        {{"C", no, "ru", "ru_RU.UTF-8"}, "en"},
        {{"", no, no, "ru_RU.UTF-8"}, "ru"},
        {{no, no, no, "POSIX"}, "en"},
        {{no, no, no, "fil_PH"}, "en"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(describe(c.locale));
        test::ScopedEnv env;
        apply(env, c.locale);
        EXPECT_EQ(eng::detectDeviceLanguage(), c.expected);
    }
}

TEST(Language, theChoiceOfTheCommandLineWinsOverTheDeviceAndAnEmptyOneFollowsIt)
{
    test::ScopedEnv env;
    apply(env, {std::nullopt, std::nullopt, std::nullopt, "de_DE.UTF-8"});
    eng::Language language;
    EXPECT_EQ(language.code(), "de");
    language.setOverride("ru");
    EXPECT_TRUE(language.is("ru"));
    // The device changes while the override is in force, which must not show until the override is
    // cleared.
    env.set("LANG", "en_US.UTF-8");
    EXPECT_EQ(language.code(), "ru");
    language.setOverride("");
    EXPECT_EQ(language.code(), "en") << "asked again, the device's new language counts";
}

} // namespace
