#include "game/world/LevelManager.h"

#include "engine/core/Log.h"

namespace game {

void LevelManager::Dead()
{
    ++deaths;
    eng::Log::info("LevelManager: the hero died");
}

void LevelManager::LevelCompleted()
{
    ++completions;
    eng::Log::info("LevelManager: the climb is completed");
}

} // namespace game
