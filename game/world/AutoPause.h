#pragma once
// Sits on the pause button. When the app is paused (sent to the background, its window losing focus
// or minimised) it clicks the button, so the game pauses with the pause panel open just as when the
// player pauses it: nothing plays on unattended and the clock stands still until Resume.
// Once the run ends (a death, the completion, a reset on its way) the button takes no press at all,
// neither a tap, the Pause key nor an app pause: the fade and the end screens are drawn over the
// pause panel, so a pause then would hold the game still behind them for good. The death and
// completion sequences and the reloads run on to their end instead.
#include "engine/core/Describe.h"

namespace game {

class LevelManager;

class AutoPause : public eng::Component {
    EMBER_COMPONENT(AutoPause)
public:
    void onStart() override;
    void update() override;
    void onAppPause(bool paused) override;

    static void describe(eng::TypeBuilder<AutoPause>&) {}

private:
    // The button takes no press once the run ends.
    void followTheRun();

    eng::Ref<LevelManager> manager; // the scene's run manager, found when this starts
};

} // namespace game
