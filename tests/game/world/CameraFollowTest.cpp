// The room camera: the box width by aspect ratio, follow and clamp inside the active boundary,
// holding still between rooms, and the frame-rate setting.
#include "game/world/CameraFollow.h"
#include "engine/core/Time.h"
#include "engine/physics/BoxCollider.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// The scene sets the camera box to 20 × 10; the room's boundary spans x -20..20 and y 0..20.
const char* kScene = R"({"version":1,"objects":[
    {"name":"Main Camera","tag":"MainCamera","position":[0,0,-10],"layer":"Ignore Raycast","components":[
        {"type":"Camera","orthographicSize":7.15},{"type":"BoxCollider","isTrigger":true,"size":[20,10]},
        {"type":"CameraFollow"}]},
    {"name":"Hero","tag":"Player","position":[0,10]},
    {"name":"Room","position":[0,10],"children":[
        {"name":"Boundary","components":[{"type":"BoxCollider","isTrigger":true,"size":[40,20]}]}]}]})";

// Building a Cam already runs one frame, so a test starts with a camera that has been sized and
// placed once.
struct Cam {
    test::TestWorld w;
    explicit Cam(int screenW = 1280, int screenH = 720, const char* scene = kScene)
    {
        // The screen size is set before the load and the first step, so the very first frame
        // measures the requested ratio.
        w.engine().platform().setScreenSize(screenW, screenH);
        w.load(scene);
        w.step();
    }
    eng::Vec2 box() { return w.find("/Main Camera")->getComponent<eng::BoxCollider>()->size(); }
    eng::Vec3 camera() { return w.find("/Main Camera")->position(); }
    // Only one frame runs after the move, so the camera has to arrive within it; a follow smoothed
    // over several frames would fail the position checks.
    void heroAt(float x, float y)
    {
        w.find("/Hero")->setPosition(eng::Vec3(x, y, 0));
        w.step();
    }
};

TEST(CameraFollow, BoxWidthFollowsTheAspectRatio)
{
    struct Case {
        int w, h;
        float width; // 0: the box keeps the scene's 20 × 10
    };
    const Case cases[] = {
        {1920, 1080, 23.47f},                                       // 16:9
        {1024, 768, 19.13f},                                        // 4:3
        {1280, 1024, 18.0f},                                        // 5:4, the lower bound is included
        {1600, 1000, 23.0f},  {1500, 1000, 21.6f}, {1800, 1000, 0}, // 1.8: the upper bound is excluded
        {2000, 1000, 0},      {1450, 1000, 0},     {1200, 1000, 0},
    };
    for (const Case& c : cases) {
        // A fresh world for each case, because an unlisted ratio leaves the box as it is: in a
        // shared world the 1.8 case would find 21.6 left by the 1.5 case instead of the scene's
        // 20.
        Cam cam(c.w, c.h);
        // A listed ratio also sets the height, to 14.3, which is twice the orthographicSize of
        // 7.15.
        const eng::Vec2 want = c.width > 0 ? eng::Vec2(c.width, 14.3f) : eng::Vec2(20, 10);
        EXPECT_FLOAT_EQ(cam.box().x, want.x) << c.w << "x" << c.h;
        EXPECT_FLOAT_EQ(cam.box().y, want.y) << c.w << "x" << c.h;
    }
}

TEST(CameraFollow, AnUnlistedRatioKeepsTheLastListedSize)
{
    // The first frame at 16:9 sets 23.47. The ratio of 2.0 that follows matches no range, so that
    // width stays and the scene's 20 does not come back.
    Cam cam(1920, 1080);
    cam.w.engine().platform().setScreenSize(2000, 1000);
    cam.w.step();
    EXPECT_FLOAT_EQ(cam.box().x, 23.47f);
}

TEST(CameraFollow, FollowsTheHeroInsideTheRoom)
{
    // 16:9: half the box is 11.735 × 7.15, so x stays in -8.265..8.265 and y in 7.15..12.85.
    struct Case {
        float x, y, camX, camY;
    };
    const Case cases[] = {{0, 10, 0, 10},           {3.5f, 11, 3.5f, 11}, {15, 10, 8.265f, 10},
                          {-15, 1, -8.265f, 7.15f}, {3, 30, 3, 12.85f},   {-30, -30, -8.265f, 7.15f}};
    // The default 1280 × 720 screen is 16:9. One camera serves all cases, since the expected place
    // depends on the hero and the room and not on where the camera was before. For hero x 15 the
    // limit is 20 - 11.735 = 8.265.
    Cam cam;
    for (const Case& c : cases) {
        cam.heroAt(c.x, c.y);
        EXPECT_NEAR(cam.camera().x, c.camX, 1e-4f) << c.x << ", " << c.y;
        EXPECT_NEAR(cam.camera().y, c.camY, 1e-4f) << c.x << ", " << c.y;
        // The hero's z is 0, so this shows that the follow takes over x and y and leaves the
        // camera's own depth alone.
        EXPECT_FLOAT_EQ(cam.camera().z, -10);
    }
}

TEST(CameraFollow, ARoomNarrowerThanTheCameraTakesTheLowerLimitOnlyLeftOfIt)
{
    Cam cam;
    cam.w.find("/Room/Boundary")->getComponent<eng::BoxCollider>()->setSize(eng::Vec2(10, 20));
    // Lower limit -5 + 11.735 = 6.735, upper limit 5 - 11.735 = -6.735.
    struct Case {
        float x, camX;
    };
    // The limits are crossed here, so the order of the checks shows. Hero x 0 is below 6.735 and
    // takes it, with no second clamp to -6.735; hero x 7 passes the lower check, is above -6.735
    // and takes that. The cases 6.7 and 7 sit on either side of the jump.
    for (const Case& c :
         {Case{0, 6.735f}, Case{-100, 6.735f}, Case{6.7f, 6.735f}, Case{7, -6.735f}, Case{50, -6.735f}}) {
        cam.heroAt(c.x, 10);
        EXPECT_NEAR(cam.camera().x, c.camX, 1e-4f) << "hero x " << c.x;
    }
}

TEST(CameraFollow, HoldsStillWithNoActiveBoundary)
{
    Cam cam;
    cam.heroAt(5, 10);
    cam.w.find("/Room/Boundary")->setActive(false);
    cam.heroAt(-5, 15);
    EXPECT_FLOAT_EQ(cam.camera().x, 5);
    EXPECT_FLOAT_EQ(cam.camera().y, 10);
    // Once the boundary is back, one frame brings the camera to where the hero is now: x -5 lies
    // within the limits, and y 15 is cut to 20 - 7.15 = 12.85.
    cam.w.find("/Room/Boundary")->setActive(true);
    cam.w.step();
    EXPECT_FLOAT_EQ(cam.camera().x, -5);
    EXPECT_FLOAT_EQ(cam.camera().y, 12.85f);
}

TEST(CameraFollow, KeepsItsFrameRateWithVsyncOff)
{
    // The scene gives no fps value, so the 60 expected below is the component's default.
    Cam cam;
    eng::Time& t = cam.w.scene().time();
    EXPECT_EQ(t.vSyncCount(), 0);
    EXPECT_EQ(t.targetFrameRate(), 60);
    t.setTargetFrameRate(24);
    cam.w.step();
    EXPECT_EQ(t.targetFrameRate(), 60) << "a change from elsewhere is undone by the next frame";
}

TEST(CameraFollow, WithoutAHeroTheCameraStays)
{
    // No object carries the Player tag although a boundary is active, so the missing hero alone
    // holds the camera. The fps of 30 must still be applied without one.
    Cam cam(1280, 720, R"({"version":1,"objects":[
        {"name":"Main Camera","position":[1,2,-10],"components":[{"type":"Camera"},
            {"type":"BoxCollider","isTrigger":true},{"type":"CameraFollow","fps":30}]},
        {"name":"Boundary","components":[{"type":"BoxCollider","isTrigger":true,"size":[40,20]}]}]})");
    cam.w.step(3);
    EXPECT_EQ(cam.camera(), eng::Vec3(1, 2, -10));
    EXPECT_EQ(cam.w.scene().time().targetFrameRate(), 30);
}

} // namespace
