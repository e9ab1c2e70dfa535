#pragma once
// Backs the developers' panel: buttons that move the hero by fixed steps (2 units up or down, 1 left
// or right), a teleport through anything, to reach any room quickly while testing. The hero is the
// object tagged "Player", looked up again every frame while it is missing.
#include "engine/core/Describe.h"

namespace game {

class DebugPlayer : public eng::Component {
    EMBER_COMPONENT(DebugPlayer)
public:
    static constexpr float kVerticalStep = 2;
    static constexpr float kHorizontalStep = 1;

    eng::Ref<eng::Object> Player;

    void onStart() override;
    void update() override;

    void PlayerUp();
    void PlayerDown();
    void PlayerLeft();
    void PlayerRight();
    // Does nothing: the panel's close button hides the panel itself.
    void ExitPanel();

    static void describe(eng::TypeBuilder<DebugPlayer>& t);

private:
    void findPlayer();
    void moveBy(float dx, float dy);
};

} // namespace game
