// Input scripts: quoted paths, and one line naming the line for everything a script cannot mean.
#include "engine/runtime/InputScript.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Feeds script text to InputScript::parse and checks either the list of actions or the one error
// line. In good text a # outside quotes starts a comment while inside quotes it belongs to the
// path, and a backslash keeps a quote mark inside the path. Bad statements are tried one at a
// time, each on a fresh script, so one failure cannot hide another.
TEST(InputScript, quotedPathsMayHoldSpacesAndHashes)
{
    eng::InputScript script;
    std::string error;
    ASSERT_TRUE(script.parse("2 set \"/Main Camera:CameraFollow.fps\" 0 # stop following\n"
                             "3 set \"/Sign #2.position\" 1 2\n"
                             "4 press /Canvas/Pause Panel/Back Button\n"
                             "5 press \"/Canvas/Quit \\\"Now\\\"\"\n",
                             "s.script", error))
        << error;
    const auto& a = script.actions();
    ASSERT_EQ(a.size(), 4u);
    EXPECT_EQ(a[0].value.object, "/Main Camera");
    EXPECT_EQ(a[0].value.component, "CameraFollow");
    EXPECT_EQ(a[0].value.member, "fps");
    EXPECT_EQ(a[0].setTo, 0);
    EXPECT_EQ(a[1].value.object, "/Sign #2");
    // Two numbers become an array, where the single 0 above stays a plain number.
    EXPECT_EQ(a[1].setTo, nlohmann::json::array({1.0f, 2.0f}));
    EXPECT_EQ(a[2].path, "/Canvas/Pause Panel/Back Button") << "unquoted controls with spaces still work";
    EXPECT_EQ(a[3].path, "/Canvas/Quit \"Now\"");
}

TEST(InputScript, refusesWhatAScriptCannotMean)
{
    struct Case {
        const char* line;
        const char* says;
    } cases[] = {
        {"0 quit", "frame number from 1"},
        {"99999999999999999999 quit", "frame number from 1"},
        {"1.5 quit", "frame number from 1"},
        {"1 hold Jump now", "unexpected \"now\""},
        {"1 quit please", "unexpected \"please\""},
        {"1 pause 3", "unexpected \"3\""},
        {"1 pref.int Fail 1 2", "unexpected \"2\""},
        {"1 pref.int Fail 99999999999", "from -2147483648 to 2147483647"},
        {"1 pref.int Fail 1.5", "whole number"},
        {"1 pref.float posY nan", "finite number"},
        {"1 pref.float posY 1e39", "finite number"},
        {"1 set /Player.position nan nan", "finite numbers"},
        {"1 set /Player.position inf 0", "finite numbers"},
        {"1 set /Player.position 1", "expects X Y"},
        {"1 set /Player.rotation 1 2", "one angle"},
        {"1 set \"/Main Camera.position 1 2", "quote is not closed"},
        {"1 set \"/Main\"Camera.position 1 2", "space after the closing quote"},
        {"1 jump", "unknown action"},
        {"1 seed", "seed expects a whole number"},
        {"1 seed -1", "seed expects a whole number"},
        {"1 seed 7 8", "unexpected \"8\""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.line);
        eng::InputScript script;
        std::string error;
        EXPECT_FALSE(script.parse(std::string("# a comment\n") + c.line + "\n", "bad.script", error));
        EXPECT_EQ(error.rfind("bad.script:2: ", 0), 0u) << error;
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        EXPECT_EQ(error.find('\n'), std::string::npos);
    }
}

} // namespace
