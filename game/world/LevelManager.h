#pragma once
// The run manager. For now it carries only the two calls the hero makes; the room check, the music
// switch and the death, reset and completion sequences join it as they are built.
#include "engine/core/Describe.h"

namespace game {

class LevelManager : public eng::Component {
    EMBER_COMPONENT(LevelManager)
public:
    int deaths = 0;      // calls of Dead() so far (diagnostics and tests)
    int completions = 0; // calls of LevelCompleted() so far

    // The hero died. Known limit: only logged until the death sequence exists.
    void Dead();
    // The hero took the power-up crystal. Known limit: only logged until the completion sequence exists.
    void LevelCompleted();

    static void describe(eng::TypeBuilder<LevelManager>& t)
    {
        t.readOnly<int>("deaths", [](const LevelManager& m) { return m.deaths; });
        t.readOnly<int>("completions", [](const LevelManager& m) { return m.completions; });
        t.method("Dead", &LevelManager::Dead);
        t.method("LevelCompleted", &LevelManager::LevelCompleted);
    }
};

} // namespace game
