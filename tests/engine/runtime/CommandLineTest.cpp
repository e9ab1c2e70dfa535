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

} // namespace
