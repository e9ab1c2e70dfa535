#pragma once
// One hat button: usable and in full colour once its achievement is earned, a black unusable
// silhouette until then. Refreshed from the progress store before its first frame, whenever it is
// shown again (a hat earned while the chooser was hidden shows as soon as it opens), and by CheckAch.
#include "engine/core/Describe.h"

#include <string>

namespace eng {
class Button;
}

namespace game {

class ButtonUnlock : public eng::Component {
    EMBER_COMPONENT(ButtonUnlock)
public:
    eng::Ref<eng::Button> button;    // the first button among this object and its children
    eng::Ref<eng::Object> HatSprite; // the button's child named "HatImage"
    std::string AchievementNum;      // the key that unlocks this hat, "Achievement1" to "Achievement10"

    void onStart() override { CheckAch(); }
    void onEnable() override;

    void CheckAch();

    static void describe(eng::TypeBuilder<ButtonUnlock>& t);
};

} // namespace game
