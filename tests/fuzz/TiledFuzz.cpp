// The Tiled import: any text is a map (planned into objects) or its one-line error.
#include "FuzzEngine.h"
#include "engine/assets/TiledMap.h"
#include "engine/tiled/TiledImport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    eng::Engine& e = fuzz::engine();
    std::string text(reinterpret_cast<const char*>(data), size), error;
    eng::TiledMap map;
    auto noFiles = [](const std::string& path, std::string&, std::string& why) {
        why = path + ": no files while fuzzing";
        return false;
    };
    if (!eng::parseTiledMap(text, "maps/fuzz.tmj", noFiles, map, error))
        return 0;
    // The game's room convention, so the room parts of a map are planned as in the game.
    static const eng::RoomLayout rooms = [&e] {
        eng::RoomLayout layout;
        std::string why;
        eng::RoomLayout::load(e.assets(), layout, why);
        return layout;
    }();
    eng::MapPlan plan;
    eng::planTiledMap(map, e.assets(), e.scene().layers(), rooms, "/Map", plan, error);
    return 0;
}
