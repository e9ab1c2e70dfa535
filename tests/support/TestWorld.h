#pragma once
// A headless world for tests: every engine service, the engine's systems, the game's types,
// scenes built in code or from JSON, and frames stepped with a fixed frame time.
#include "engine/assets/SceneLoader.h"
#include "engine/assets/SceneManager.h"
#include "engine/core/Describe.h"
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "engine/runtime/EngineModules.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>
#include <string>

namespace game {
void registerGameTypes(eng::TypeRegistry& types);
void resetClassFlags();
} // namespace game

namespace test {

class TestWorld {
public:
    // `extraTypes` registers test-only component types.
    explicit TestWorld(const std::function<void(eng::TypeRegistry&)>& extraTypes = {}) : engine_(makeConfig())
    {
        game::resetClassFlags();
        std::string error;
        bool ok = engine_.init(
            [&](eng::TypeRegistry& t) {
                game::registerGameTypes(t);
                if (extraTypes)
                    extraTypes(t);
            },
            error);
        EXPECT_TRUE(ok) << error;
    }

    eng::Engine& engine() { return engine_; }
    eng::Scene& scene() { return engine_.scene(); }
    eng::Input& input() { return engine_.input(); }
    eng::ProgressStore& prefs() { return engine_.prefs(); }

    // Builds a scene from JSON text ({ "version": 1, "objects": [...] }); fails the test on an error.
    bool load(const std::string& jsonText)
    {
        std::string error;
        bool ok = eng::loadSceneObjects(scene(), nlohmann::json::parse(jsonText), "<test>", error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }
    // Builds a scene file of tests/fixtures or the asset folder.
    bool loadFile(const std::string& file)
    {
        std::string error;
        bool ok = eng::loadSceneFile(scene(), file, error);
        EXPECT_TRUE(ok) << error;
        return ok;
    }

    // Loads the shipped world as a returning player finds it: past the tutorial, which holds a new
    // game still until it is closed.
    bool loadWorldPastTheTutorial(std::string& error)
    {
        prefs().setInt("TutorComplete", 1);
        return engine_.scenes().loadNow("world", error);
    }

    // Runs whole frames of `dt` seconds each (input edges are cleared after the first).
    void step(int frames = 1, float dt = 0.02f)
    {
        for (int i = 0; i < frames; ++i) {
            engine_.frame(dt);
            engine_.input().beginFrame();
        }
    }
    // Holds or releases a logical key before the next frame.
    void key(eng::Input::Key k, bool held) { engine_.input().setKey(k, held); }

    eng::Object* find(std::string_view path) { return scene().findPath(path); }

private:
    static eng::EngineConfig makeConfig()
    {
        eng::EngineConfig c;
        c.assetDir = EMBERLEAP_ASSET_DIR;
        c.headless = true;
        c.mute = true;
        c.language = "en";
        return c;
    }
    eng::Engine engine_;
};

} // namespace test
