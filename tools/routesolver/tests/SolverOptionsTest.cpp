/*
 * Feeds argument lists to parseSolverCommandLine through a small helper and checks both outcomes:
 * the fields of the returned options, or an empty result with a one-line message. Valid command
 * lines are spelled out option by option, while the rejected ones sit in a table that pairs each
 * with a text its message must contain.
 */
#include "SolverOptions.h"

#include <gtest/gtest.h>

#include <vector>

namespace routesolver {
namespace {

// Puts a program name at index 0, as in a real argv, so the count passed on includes it. The
// vector is taken by value, which leaves the caller's table untouched by the insert.
std::optional<SolverOptions> parse(std::vector<const char*> args, std::string& error)
{
    args.insert(args.begin(), "emberleap_routesolver");
    return parseSolverCommandLine(int(args.size()), args.data(), error);
}

TEST(SolverOptions, ReadsEveryOption)
{
    std::string error;
    auto o = parse({"--scene", "world", "--from", "-3.5,526", "--to-room", "37", "--above", "533", "--script",
                    "r.script", "--data-dir", "d", "--budget", "90", "--jobs", "4"},
                   error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->scene, "world");
    EXPECT_EQ(o->from, SolverOptions::From::Point);
    EXPECT_FLOAT_EQ(o->fromX, -3.5f);
    EXPECT_FLOAT_EQ(o->fromY, 526.0f);
    EXPECT_EQ(o->toRoom, 37);
    EXPECT_TRUE(o->hasAbove);
    EXPECT_FLOAT_EQ(o->above, 533.0f);
    EXPECT_EQ(o->script, "r.script");
    EXPECT_EQ(o->dataDir, "d");
    EXPECT_DOUBLE_EQ(o->budget, 90);
    EXPECT_EQ(o->jobs, 4);

    // The first command line has no --crystals, so the flag must stay off until it is given.
    EXPECT_FALSE(o->crystals);

    o = parse({"--scene", "testworld", "--from", "respawn", "--to-top", "--crystals"}, error);
    ASSERT_TRUE(o) << error;
    EXPECT_EQ(o->from, SolverOptions::From::Respawn);
    // With --to-top no room is chosen, which shows as -1.
    EXPECT_EQ(o->toRoom, -1);
    EXPECT_FALSE(o->hasAbove);
    EXPECT_TRUE(o->crystals);
}

TEST(SolverOptions, RejectsABadCommandLineInOneLine)
{
    struct Case {
        std::vector<const char*> args;
        const char* mentions;
    };
    const Case cases[] = {
        {{}, "--scene"},
        {{"--scene"}, "--scene needs a value"},
        {{"--scene", "w", "--from", "top"}, "--from"},
        {{"--scene", "w", "--from", "1,"}, "--from"},
        {{"--scene", "w", "--from", "x,2"}, "--from"},
        {{"--scene", "w", "--to-room", "-1"}, "--to-room"},
        {{"--scene", "w", "--to-room", "3", "--to-top"}, "exclude"},
        {{"--scene", "w", "--jobs", "0"}, "--jobs"},
        {{"--scene", "w", "--jobs", "2x"}, "--jobs"},
        {{"--scene", "w", "--budget", "0"}, "--budget"},
        {{"--scene", "w", "--budget", "nan"}, "--budget"},
        {{"--scene", "w", "--above", "top"}, "--above"},
        {{"--scene", "w", "--bogus"}, "--bogus"},
    };
    for (const Case& c : cases) {
        // A fresh string for each case keeps an earlier message from satisfying the search below.
        std::string error;
        EXPECT_FALSE(parse(c.args, error)) << c.mentions;
        EXPECT_NE(error.find(c.mentions), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos) << error;
    }
}

} // namespace
} // namespace routesolver
