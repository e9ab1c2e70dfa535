#pragma once
// Sits on a panel that holds the game still while it is open (the exit panel): opening it pauses
// through the scene's TimeManager, closing it (by any control, or the back key) resumes, unless
// the game was paused before it opened or the pause panel is open now. `Blocks`, when set, is a
// control that would pause the game a second way (the pause button, also pressed by the Pause key and
// an app pause): it takes no press while the panel is open, so no pause panel opens beneath it.
#include "engine/core/Describe.h"

namespace eng {
class Selectable;
}

namespace game {

class PauseWhileOpen : public eng::Component {
    EMBER_COMPONENT(PauseWhileOpen)
public:
    eng::Ref<eng::Selectable> Blocks;

    void onEnable() override;
    void onDisable() override;

    static void describe(eng::TypeBuilder<PauseWhileOpen>& t);

private:
    bool pausedBefore = false;
    bool blockedWasInteractable = true;
};

} // namespace game
