#pragma once
// One headless engine with the game's types for the fuzz targets that build scenes and maps: made
// once, its scene cleared after every input. The log is silenced: bad input is expected.
#include "engine/core/Log.h"
#include "engine/runtime/Engine.h"
#include "game/GameTypes.h"

#include <cstdlib>

namespace fuzz {

inline eng::Engine& engine()
{
    static eng::Engine* e = [] {
        eng::Log::setMinLevel(eng::LogLevel::Error);
        eng::Log::setSink([](eng::LogLevel, std::string_view) {});
        eng::EngineConfig config;
        config.assetDir = EMBERLEAP_SOURCE_ASSETS;
        config.headless = true;
        config.mute = true;
        auto* made = new eng::Engine(config);
        std::string error;
        if (!made->init(game::registerGameTypes, error))
            std::abort();
        return made;
    }();
    return *e;
}

} // namespace fuzz
