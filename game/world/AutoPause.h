#pragma once
// Sits on the pause button. When the app is paused (sent to the background, its window losing focus
// or minimised) it clicks the button, so the game pauses with the pause panel open just as when the
// player pauses it: nothing plays on unattended and the clock stands still until Resume.
#include "engine/core/Describe.h"

namespace game {

class AutoPause : public eng::Component {
    EMBER_COMPONENT(AutoPause)
public:
    void onAppPause(bool paused) override;

    static void describe(eng::TypeBuilder<AutoPause>&) {}
};

} // namespace game
