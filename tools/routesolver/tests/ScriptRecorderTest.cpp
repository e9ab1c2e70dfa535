/*
 * Checks that a script built with ScriptRecorder survives the trip back: its text is compared
 * literally, then handed to the engine's own InputScript parser. Floats get the same treatment
 * through strtof, and the last test covers writing to disk, first to a path that must fail and
 * then to the temp folder.
 */
#include "ScriptRecorder.h"

#include "engine/runtime/InputScript.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <sstream>

namespace routesolver {
namespace {

TEST(ScriptRecorder, WritesCommentsThenActionsInOrderAndTheEngineReadsThemBack)
{
    ScriptRecorder r;
    r.comment("Route through testworld.");
    r.add(1, "set /Player.position " + scriptNumber(-5.0f) + " " + scriptNumber(1.0f));
    r.add(12, "hold Jump");
    r.add(12, "hold Right");
    r.add(19, "release Jump");
    r.add(20, "release Right");
    r.quitAt(120);
    EXPECT_EQ(r.text(), "# Route through testworld.\n"
                        "1 set /Player.position -5 1\n"
                        "12 hold Jump\n"
                        "12 hold Right\n"
                        "19 release Jump\n"
                        "20 release Right\n"
                        "120 quit\n");

    eng::InputScript parsed;
    std::string error;
    ASSERT_TRUE(parsed.parse(r.text(), "route", error)) << error;
    // Seven lines give six actions because the comment line yields none, so index 1 is the first
    // hold at frame 12 and index 5 is the quit.
    ASSERT_EQ(parsed.actions().size(), 6u);
    EXPECT_EQ(parsed.actions()[1].frame, 12);
    EXPECT_EQ(parsed.actions()[2].key, eng::Input::Key::Right);
    EXPECT_EQ(parsed.actions()[5].kind, eng::ScriptAction::Kind::Quit);
}

TEST(ScriptRecorder, NumbersReadBackToTheSameFloat)
{
    for (float v : {-4.4f, -5.32f, 526.0f, 0.1f, 12.345678f, -0.0f}) {
        const std::string s = scriptNumber(v);
        // The comparison is exact, without a tolerance, so a value such as 12.345678f fails if too
        // few digits are printed.
        EXPECT_EQ(std::strtof(s.c_str(), nullptr), v) << s;
    }
}

TEST(ScriptRecorder, WriteReportsAnUnwritableFileInOneLine)
{
    ScriptRecorder r;
    r.quitAt(1);
    std::string error;
    EXPECT_FALSE(r.write("/nonexistent-folder/route.script", error));
    EXPECT_NE(error.find("/nonexistent-folder/route.script"), std::string::npos);
    EXPECT_EQ(error.find('\n'), std::string::npos);

    const std::string file = testing::TempDir() + "route_recorder_test.script";
    ASSERT_TRUE(r.write(file, error)) << error;
    std::ifstream in(file);
    std::stringstream ss;
    ss << in.rdbuf();
    EXPECT_EQ(ss.str(), "1 quit\n");
    std::remove(file.c_str());
}

} // namespace
} // namespace routesolver
