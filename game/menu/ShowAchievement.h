#pragma once
// The achievement pop-up: a box under the canvas that shows the picture of the hat an achievement
// unlocks with the achievement's name and how it was earned, plays its "Show" animation and hides
// itself 5 s of game time later. Two pop-ups within
// 5 s share the box: the second replaces the picture, and the first one's end hides it.
#include "engine/core/Describe.h"
#include "engine/render/Sprite.h"
#include "game/menu/AchievementText.h"

#include <vector>

namespace eng {
class Animator;
class Image;
class Text;
} // namespace eng

namespace game {

class ShowAchievement : public eng::Component {
    EMBER_COMPONENT(ShowAchievement)
public:
    std::vector<eng::Asset<eng::Sprite>> Hats; // the hat picture of pop-up index 0 to 9
    eng::Ref<eng::Image> HatPic;               // the picture inside the box
    eng::Ref<eng::Object> AchBox;              // the box; inactive while nothing is shown
    std::vector<AchievementText> Texts;        // name and how-to of pop-up index 0 to 9
    eng::Ref<eng::Text> NameText;              // the achievement's name in the box
    eng::Ref<eng::Text> HowText;               // how it was earned

    void onStart() override;

    // Shows the pop-up of achievement AchievNum + 1 (index 0 to 9).
    void ShowNewItem(int AchievNum);
    eng::Routine CloseBox();

    static void describe(eng::TypeBuilder<ShowAchievement>& t);

private:
    eng::Ref<eng::Animator> BoxAnim; // AchBox's state machine, trigger "Show"
};

} // namespace game
