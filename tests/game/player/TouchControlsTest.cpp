// The touch buttons are hidden on a desktop until a finger touches the screen; a mouse click does not
// count, and hidden buttons still take presses.
#include "game/player/TouchControls.h"
#include "engine/ui/Image.h"
#include "engine/ui/UiSystem.h"
#include "support/TestWorld.h"

#include <gtest/gtest.h>

namespace {

// Walks one scene through three stages in order: nothing touched, mouse used, finger used. The
// order matters, because the buttons are expected to stay visible after the finger has gone.
TEST(TouchControls, HiddenOnADesktopUntilAFingerTouches)
{
    test::TestWorld w;
    w.load(R"({"version":1,"objects":[
      {"name":"Canvas","components":[{"type":"Canvas"},
        {"type":"TouchControls","leftButton":"Left","rightButton":"Right","jumpButton":"Jump"}],
       "children":[
        {"name":"Left","components":[{"type":"UiRect","sizeDelta":[96,96]},{"type":"Image"},{"type":"Button"}]},
        {"name":"Right","components":[{"type":"UiRect","sizeDelta":[96,96]},{"type":"Image"}]},
        {"name":"Jump","components":[{"type":"UiRect","sizeDelta":[96,96]},{"type":"Image"}]}]}]})");
    // Looks the image up again on each call, so every check reads the current state.
    auto image = [&](const char* path) { return w.find(path)->getComponent<eng::Image>(); };
    w.step(1);
    for (const char* p : {"/Canvas/Left", "/Canvas/Right", "/Canvas/Jump"})
        EXPECT_FALSE(image(p)->enabled()) << p;
    std::string error;
    eng::UiSystem& ui = *w.scene().system<eng::UiSystem>();
    // Left is the one object here with a Button component, so it is the one pressed. Hiding
    // switches off the image, not the object, which is why the press still arrives.
    EXPECT_TRUE(ui.pressPath("/Canvas/Left", error)) << "a hidden button still takes presses: " << error;
    EXPECT_TRUE(ui.unpressPath("/Canvas/Left", error)) << error;

    ui.handlePointer(eng::PointerEvent{eng::kMousePointerId, eng::PointerEvent::Phase::Down, {5, 5}});
    ui.handlePointer(eng::PointerEvent{eng::kMousePointerId, eng::PointerEvent::Phase::Up, {5, 5}});
    w.step(1);
    EXPECT_FALSE(image("/Canvas/Jump")->enabled()) << "the mouse is no touch";

    // A pointer id other than the mouse's stands for a finger. It is lifted again before the step,
    // so the touch must be remembered past its release.
    ui.handlePointer(eng::PointerEvent{1, eng::PointerEvent::Phase::Down, {600, 400}});
    ui.handlePointer(eng::PointerEvent{1, eng::PointerEvent::Phase::Up, {600, 400}});
    w.step(1);
    for (const char* p : {"/Canvas/Left", "/Canvas/Right", "/Canvas/Jump"})
        EXPECT_TRUE(image(p)->enabled()) << p;
}

} // namespace
