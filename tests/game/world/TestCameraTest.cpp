// The test scenes' camera: smoothed vertical follow, finding the hero late, and the pointer pick.
#include "game/world/TestCamera.h"
#include "engine/core/Log.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// 1280 × 720 screen, orthographic size 5: the screen's centre (640, 360) shows the camera's x, y.
const char* kScene = R"({"version":1,"objects":[
    {"name":"Main Camera","tag":"MainCamera","position":[4,3,-10],"components":[{"type":"Camera","orthographicSize":5},
        {"type":"TestCamera","fps":50}]},
    {"name":"Hero","tag":"Player","position":[0,0]}]})";

// Loads a scene and runs one frame, so the camera has already looked for its hero when a test
// begins.
struct Cam {
    test::TestWorld w;
    explicit Cam(const char* scene = kScene)
    {
        // The camera destroys what the pointer is over, so the pointer is parked before the first
        // frame. With half-height 5 this pixel is about 22.8 units left of the camera and 18.9
        // below it, clear of the 30 by 30 room box.
        w.input().setPointer(eng::Vec2(-1000, -1000)); // off the world's pieces
        w.load(scene);
        w.step();
    }
    eng::Object* camera() { return w.find("/Main Camera"); }
    game::TestCamera* tc() { return camera()->getComponent<game::TestCamera>(); }
};

TEST(TestCamera, FollowsTheHeroVerticallyWithSmoothing)
{
    Cam c;
    EXPECT_EQ(c.tc()->Target.get(), c.w.find("/Hero"));
    EXPECT_EQ(c.w.scene().time().targetFrameRate(), 50);
    // The hero moves sideways as well, so the check on x shows that only the height is followed.
    c.w.find("/Hero")->setPosition(eng::Vec3(7, 10, 0));
    c.w.step();
    // Goal 10 + 3; factor 10 × 0.02 = 0.2 of the way per frame.
    EXPECT_NEAR(c.camera()->position().y, 3 + 0.2f * 10, 1e-4f);
    EXPECT_FLOAT_EQ(c.camera()->position().x, 4);
    EXPECT_FLOAT_EQ(c.camera()->position().z, -10);
    // 1000 × 0.02 would be 20, far past the goal without the cap.
    c.tc()->FollowSpeed = 1000; // the factor is capped at 1: straight to the goal
    c.w.step();
    EXPECT_FLOAT_EQ(c.camera()->position().y, 13);
}

TEST(TestCamera, ReportsAMissingHeroAndFindsItLater)
{
    // Must exist before the world is built, as the missing hero is reported during the load or the
    // first frame.
    eng::LogCapture log;
    Cam c(
        R"({"version":1,"objects":[{"name":"Main Camera","position":[0,3,-10],"components":[{"type":"Camera"},
        {"type":"TestCamera"}]}]})");
    EXPECT_EQ(log.count("Netu object with tag 'Player'!"), 1);
    c.w.step(2);
    EXPECT_FLOAT_EQ(c.camera()->position().y, 3);
    eng::Object* hero = c.w.scene().createObject("Hero");
    hero->setTag("Player");
    hero->setPosition(eng::Vec3(0, -2, 0));
    // The hero is found in this frame and the height is taken as 3 - (-2) = 5. The goal is then -2
    // + 5 = 3, so the camera stays where it is.
    c.w.step();
    c.w.step(50);
    EXPECT_NEAR(c.camera()->position().y, 3, 1e-4f)
        << "the height above the hero is measured when it is found";
    hero->setPosition(eng::Vec3(0, 8, 0));
    // The goal is now 8 + 5 = 13. Each frame leaves 0.8 of the distance, so after 200 frames
    // practically nothing of the 10 units remains.
    c.w.step(200);
    EXPECT_NEAR(c.camera()->position().y, 13, 1e-3f);
    // Still one: the report is not repeated in the frames without a hero.
    EXPECT_EQ(log.count("Netu object with tag 'Player'!"), 1);
}

// FollowSpeed 0 keeps the camera at the origin although the hero is far below, so the pixel
// position worked out for the crate stays right.
TEST(TestCamera, DestroysWhatThePointerIsOverButNotIgnoreRaycast)
{
    Cam c(R"({"version":1,"objects":[
        {"name":"Main Camera","tag":"MainCamera","position":[0,0,-10],"components":[{"type":"Camera","orthographicSize":5},
            {"type":"TestCamera","FollowSpeed":0}]},
        {"name":"Hero","tag":"Player","position":[0,-20]},
        {"name":"Crate","position":[2,1],"components":[{"type":"BoxCollider","size":[1,1]}]},
        {"name":"RoomBox","layer":"Ignore Raycast","components":[{"type":"BoxCollider","isTrigger":true,"size":[30,30]}]}]})");
    // The crate has lived through the first frame, so its later loss is due to the pointer.
    ASSERT_NE(c.w.find("/Crate"), nullptr);
    // World (2, 1) on a 1280 × 720 screen with half-height 5: 72 pixels per unit from the centre.
    c.w.input().setPointer(eng::Vec2(640 + 2 * 72, 360 + 1 * 72));
    c.w.step();
    EXPECT_EQ(c.w.find("/Crate"), nullptr);
    // The pointer now rests on the room box alone. Its layer must keep it from being picked in
    // these frames too.
    c.w.step(3);
    EXPECT_NE(c.w.find("/RoomBox"), nullptr);
    EXPECT_NE(c.w.find("/Main Camera"), nullptr);
}

} // namespace
