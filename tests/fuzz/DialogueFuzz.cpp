// A character's dialogue file (assets/dialogue/): any text, given as the lines of a chatty character
// and of a portrait character, loads into a scene or gives its one-line error; a scene that loads
// runs a few frames and unloads.
#include "FuzzEngine.h"
#include "engine/assets/SceneLoader.h"

#include <nlohmann/json.hpp>

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    eng::Engine& e = fuzz::engine();
    nlohmann::json file = nlohmann::json::parse(data, data + size, nullptr, false);
    // The data file's own frame, as a scene's "$file" reads it.
    if (!file.is_object() || file.value("version", nlohmann::json()) != nlohmann::json(1) ||
        !file.contains("value"))
        return 0;
    const nlohmann::json& lines = file["value"];
    nlohmann::json doc = {
        {"version", 1},
        {"objects",
         {{{"name", "Talker"},
           {"components", {{{"type", "TalkScript"}, {"dialogue", lines}}}},
           {"children", {{{"name", "SpeechPoint"}}}}},
          {{"name", "Tutor"}, {"components", {{{"type", "CatTutor"}, {"dialogue", lines}}}}}}}};
    std::string error;
    if (eng::loadSceneObjects(e.scene(), doc, "fuzz.json", error)) {
        for (int frame = 0; frame < 3; ++frame)
            e.frame(0.02f);
    }
    e.scene().clear();
    return 0;
}
