// Stored positions are checked before the hero is placed: NaN, infinity and places outside every room
// fall back to the start position with one line.
#include "game/world/StoredPosition.h"

#include "engine/core/Log.h"
#include "game/world/ProgressKeys.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace {

// Two rooms stacked from (-10, -10) to (10, 30), each a boundary box under the run manager.
constexpr const char* kScene = R"({"version":1,"objects":[
  {"name":"Room0","position":[0,0],"components":[{"type":"BoxCollider","isTrigger":true,"size":[20,20]}]},
  {"name":"Room1","position":[0,20],"components":[{"type":"BoxCollider","isTrigger":true,"size":[20,20]}]},
  {"name":"LevelManager","components":[{"type":"LevelManager","Boundarys":["/Room0","/Room1"]}]}]})";

TEST(StoredPosition, OutsideTheWorldOrNotFiniteIsTheStartPosition)
{
    constexpr float kNaN = std::numeric_limits<float>::quiet_NaN(),
                    kInf = std::numeric_limits<float>::infinity();
    // A position to check and whether it should come back unchanged. The rooms span x from -10 to
    // 10 and y from -10 to 30, so y 29 lies just inside and x 11 just outside.
    struct Case {
        const char* name;
        float x, y;
        bool kept;
    } cases[] = {
        {"inside the lower room", 1, -5, true},
        {"inside the upper room", -9, 29, true},
        {"NaN", kNaN, 3, false},
        {"infinite", 0, kInf, false},
        {"minus infinity", -kInf, 0, false},
        {"far above", 0, 1e7f, false},
        {"beside the rooms", 11, 0, false},
        {"below the world", 0, -503, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TestWorld w;
        w.load(kScene);
        // Capturing begins after the scene is loaded, so lines logged by the load cannot upset the
        // count.
        eng::LogCapture log;
        const eng::Vec2 start{game::kStartX, game::kStartY};
        // The last argument labels the stored pair, and the log line must repeat it so a reader
        // can tell which pair was refused.
        eng::Vec2 at = game::checkedStoredPosition(w.scene(), {c.x, c.y}, start, "posX/posY");
        if (c.kept) {
            EXPECT_EQ(at, eng::Vec2(c.x, c.y));
            EXPECT_TRUE(log.lines().empty());
        } else {
            EXPECT_EQ(at, start);
            // Stops here if no line was logged, because the next check reads the first one.
            ASSERT_EQ(log.lines().size(), 1u);
            EXPECT_NE(log.lines()[0].text.find("posX/posY"), std::string::npos) << log.lines()[0].text;
        }
    }
}

// Without rooms there is nothing to be outside of, so even a million units away is accepted as
// stored. NaN is still refused, with the start position returned and one line logged.
TEST(StoredPosition, ASceneWithoutRoomsOnlyRefusesWhatIsNotFinite)
{
    test::TestWorld w;
    w.load(R"({"version":1,"objects":[{"name":"Floor"}]})");
    const eng::Vec2 start{-3, 5};
    EXPECT_EQ(game::checkedStoredPosition(w.scene(), {1e6f, -1e6f}, start, "LastX/LastY"),
              eng::Vec2(1e6f, -1e6f));
    // Opened after the accepted position, so the single line counted belongs to the NaN call.
    eng::LogCapture log;
    EXPECT_EQ(game::checkedStoredPosition(w.scene(), {std::numeric_limits<float>::quiet_NaN(), 0}, start,
                                          "LastX/LastY"),
              start);
    EXPECT_EQ(log.lines().size(), 1u);
}

} // namespace
