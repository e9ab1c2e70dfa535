#pragma once
// Sits on a panel that holds the game still while it is open (the exit panel): opening it pauses
// through the scene's TimeManager, closing it (by any control, or the back key) resumes, unless
// the game was paused before it opened or the pause panel is open now.
#include "engine/core/Describe.h"

namespace game {

class PauseWhileOpen : public eng::Component {
    EMBER_COMPONENT(PauseWhileOpen)
public:
    void onEnable() override;
    void onDisable() override;

    static void describe(eng::TypeBuilder<PauseWhileOpen>& t);

private:
    bool pausedBefore = false;
};

} // namespace game
