#pragma once
// The hat chooser's caption: the achievement of the hat under the pointer (or the last one touched,
// or the one the keyboard focus is on) and how it is earned, marked earned or locked. Until the
// player points at a hat it tells about the hat being worn, else the first one.
#include "engine/core/Describe.h"
#include "game/menu/AchievementText.h"

#include <string>
#include <vector>

namespace eng {
class Text;
}

namespace game {

class ButtonUnlock;
class MenuFocus;

class HatInfo : public eng::Component {
    EMBER_COMPONENT(HatInfo)
public:
    std::vector<eng::Ref<ButtonUnlock>> Buttons; // the hat buttons, index k-1 for hat k
    std::vector<AchievementText> Texts;          // index k-1: achievement k
    eng::Ref<eng::Text> NameText;                // "name" and its state
    eng::Ref<eng::Text> HowText;                 // how it is earned
    eng::Ref<MenuFocus> Focus;                   // the menu's keyboard focus (optional)
    std::string EarnedRu, EarnedEng;             // after the name of an earned one
    std::string LockedRu, LockedEng;             // after the name of a locked one
    eng::Color EarnedColor{1, 0.85f, 0.37f, 1};
    eng::Color LockedColor{0.62f, 0.62f, 0.7f, 1};

    void onEnable() override { shown = -1; }
    void update() override;

    // Shows hat k's achievement (1 to 10).
    void Show(int k);

    static void describe(eng::TypeBuilder<HatInfo>& t);

private:
    int pointedHat() const; // 1 to 10, or 0
    int shown = -1;         // the hat told about, -1 none yet
    bool shownEarned = false;
};

} // namespace game
