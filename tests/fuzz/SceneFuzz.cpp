// Scene files with the game's component types: any text is a scene or its one-line error, and a
// scene that loads also runs a few frames and unloads.
#include "FuzzEngine.h"
#include "engine/assets/SceneLoader.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    eng::Engine& e = fuzz::engine();
    nlohmann::json doc = nlohmann::json::parse(data, data + size, nullptr, false);
    std::string error;
    if (eng::loadSceneObjects(e.scene(), doc, "fuzz.json", error)) {
        for (int frame = 0; frame < 3; ++frame)
            e.frame(0.02f);
    }
    e.scene().clear();
    return 0;
}
