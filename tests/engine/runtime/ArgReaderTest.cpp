// The command-line walker the game and the tools share: options in order, values consumed with their
// option, and one line for a missing value or an unknown option.
#include "engine/runtime/ArgReader.h"
#include "engine/runtime/CommandLine.h"

#include <gtest/gtest.h>
#include <vector>

namespace {

// Reads "--name VALUE" pairs and bare "--flag"s as a parser does; the options seen, or the error.
std::vector<std::string> walk(std::vector<const char*> argv, std::string& error)
{
    argv.insert(argv.begin(), "program");
    eng::ArgReader args(int(argv.size()), argv.data());
    std::vector<std::string> seen;
    while (args.next()) {
        if (args.is("--flag")) {
            seen.push_back("flag");
        } else if (args.is("--name")) {
            std::string v;
            if (!args.value(v, error))
                return seen;
            seen.push_back("name=" + v);
        } else {
            args.unknown(error);
            return seen;
        }
    }
    return seen;
}

TEST(ArgReader, readsOptionsAndTheirValuesInOrder)
{
    struct Case {
        std::vector<const char*> argv;
        std::vector<std::string> seen;
        std::string error;
    };
    const Case cases[] = {
        {{}, {}, ""},
        {{"--flag", "--name", "x", "--flag"}, {"flag", "name=x", "flag"}, ""},
        {{"--name", "--flag"}, {"name=--flag"}, ""}, // a value may look like an option
        {{"--flag", "--name"}, {"flag"}, "--name needs a value (see --help)"},
        {{"--flag", "--what", "--flag"}, {"flag"}, "unknown option \"--what\" (see --help)"},
        {{"name"}, {}, "unknown option \"name\" (see --help)"},
    };
    for (const Case& c : cases) {
        std::string error;
        EXPECT_EQ(walk(c.argv, error), c.seen) << (c.argv.empty() ? "" : c.argv[0]);
        EXPECT_EQ(error, c.error);
    }
}

TEST(ArgReader, theGameReadsItsCommandLineThroughIt)
{
    const char* argv[] = {"emberleap", "--scene", "testroom", "--headless", "--frames", "5", "--data-dir"};
    std::string error;
    EXPECT_FALSE(eng::parseCommandLine(7, argv, error));
    EXPECT_EQ(error, "--data-dir needs a value (see --help)");
    std::optional<eng::Options> o = eng::parseCommandLine(6, argv, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->scene, "testroom");
    EXPECT_TRUE(o->headless);
    EXPECT_EQ(o->frames, 5);
}

} // namespace
