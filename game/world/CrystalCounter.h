#pragma once
// The on-screen tally of collected crystals. The count is class-wide: every counter of the scene
// shares it, each rebuilds it from the store when created, and each crystal taken adds one.
#include "engine/core/Describe.h"

namespace eng {
class Text;
}

namespace game {

class CrystalCounter : public eng::Component {
    EMBER_COMPONENT(CrystalCounter)
public:
    static int CrystalQuanity;    // collected crystals
    eng::Ref<eng::Text> showText; // where the tally is shown
    bool deleteCrystals = false; // a developer switch: while on, the six crystal keys are cleared every frame

    void onCreate() override;
    void update() override;

    static void SumCrystal() { ++CrystalQuanity; }

    static void describe(eng::TypeBuilder<CrystalCounter>& t);
};

} // namespace game
