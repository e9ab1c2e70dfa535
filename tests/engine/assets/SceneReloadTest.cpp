// A scene loaded over itself refers to its own new objects, not to the old ones it replaces.
#include "engine/assets/SceneManager.h"
#include "engine/ui/Button.h"
#include "support/TestWorld.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <unistd.h>

namespace {

// Loads one scene file three times over itself and, after each load, invokes the button and checks
// that the Panel now found by path became active, so a click still bound to a replaced Panel
// fails.
TEST(SceneReload, AbsoluteReferencesOfTheNewLoadReachItsOwnObjects)
{
    const std::filesystem::path file = std::filesystem::path(EMBERLEAP_BINARY_DIR) /
                                       ("scene_reload_" + std::to_string(::getpid()) + ".json");
    std::ofstream(file) << R"({"version":1,"objects":[
        {"name":"Panel","active":false,"components":[{"type":"ActiveSwitch"}]},
        {"name":"Opener","components":[{"type":"Button",
            "onClick":[{"target":"/Panel","component":"ActiveSwitch","method":"Show"}]}]}]})";
    test::TestWorld w;
    w.engine().scenes().setBuildList({file.string()});
    // The first load has no earlier copy to confuse with its own; the second and third replace
    // live objects of the same names.
    for (int load = 1; load <= 3; ++load) {
        SCOPED_TRACE(load);
        w.engine().scenes().loadScene(0);
        w.step();
        w.find("/Opener")->getComponent<eng::Button>()->onClick.invoke();
        EXPECT_TRUE(w.find("/Panel")->activeSelf()) << "the button opened an old panel";
    }
    std::filesystem::remove(file);
}

} // namespace
