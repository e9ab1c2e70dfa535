#pragma once
// A check trigger between rooms: the hero ("Player") entering its zone asks the run manager to run
// the room check on its next frame. Leaving the zone does nothing.
#include "engine/core/Describe.h"

namespace game {

class CheckPlayerPos : public eng::Component {
    EMBER_COMPONENT(CheckPlayerPos)
public:
    // The room check is due. Any component may raise it; LevelManager clears it after the check.
    // One value per program run: a reload of the scene keeps it.
    static bool CheckPos;

    void onTriggerEnter(const eng::Contact& c) override;

    static void describe(eng::TypeBuilder<CheckPlayerPos>&) {}
};

} // namespace game
