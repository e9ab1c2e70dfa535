#pragma once
// The screen's size in pixels as the game saw it when the component started, for whatever needs it
// without a platform at hand. Known limit: it asks the platform for no other resolution; what it
// should ask for is not decided, and no scene uses it yet.
#include "engine/core/Describe.h"

namespace game {

class ResolutionManager : public eng::Component {
    EMBER_COMPONENT(ResolutionManager)
public:
    static int ScreenWidth;
    static int ScreenHeight;

    void onStart() override;

    static void describe(eng::TypeBuilder<ResolutionManager>& t);
};

} // namespace game
