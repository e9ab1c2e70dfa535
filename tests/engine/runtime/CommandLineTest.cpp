// The command line: options that take a value check it and say what they expect in one line.
#include "engine/runtime/CommandLine.h"

#include <gtest/gtest.h>
#include <string>

namespace {

TEST(CommandLine, langTakesOnlyALanguageCode)
{
    struct Case {
        const char* value;
        bool ok;
    };
    const Case cases[] = {{"ru", true}, {"en", true},       {"ru_RU", true},
                          {"", false},  {"russian", false}, {"1", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.value);
        const char* argv[] = {"emberleap", "--lang", c.value};
        std::string error;
        auto o = eng::parseCommandLine(3, argv, error);
        EXPECT_EQ(o.has_value(), c.ok) << error;
        if (!c.ok) {
            EXPECT_NE(error.find("--lang"), std::string::npos) << error;
        }
    }
}

// An empty --data-dir would fall back to the player's real folder: a test run would write over it.
TEST(CommandLine, dataDirMustNameAFolder)
{
    const char* empty[] = {"emberleap", "--data-dir", ""};
    std::string error;
    EXPECT_FALSE(eng::parseCommandLine(3, empty, error));
    EXPECT_NE(error.find("--data-dir"), std::string::npos) << error;
    const char* given[] = {"emberleap", "--data-dir", "/tmp/x"};
    auto o = eng::parseCommandLine(3, given, error);
    ASSERT_TRUE(o);
    EXPECT_EQ(o->dataDir, "/tmp/x");
}

TEST(CommandLine, versionIsAskedFor)
{
    const char* argv[] = {"emberleap", "--version"};
    std::string error;
    auto o = eng::parseCommandLine(2, argv, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->version);
}

// The developers' panel is never on unless asked for.
TEST(CommandLine, debugPanelOnlyWhenAskedFor)
{
    const char* plain[] = {"emberleap"};
    const char* asked[] = {"emberleap", "--debug-panel"};
    std::string error;
    auto o = eng::parseCommandLine(1, plain, error);
    ASSERT_TRUE(o) << error;
    EXPECT_FALSE(o->debugPanel);
    o = eng::parseCommandLine(2, asked, error);
    ASSERT_TRUE(o) << error;
    EXPECT_TRUE(o->debugPanel);
}

} // namespace
