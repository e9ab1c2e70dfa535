/*
 * Reads one achievement key and sets a hat button's usability and picture colour to match.
 */
#include "game/menu/ButtonUnlock.h"

#include "engine/core/Object.h"
#include "engine/platform/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Image.h"

namespace game {

void ButtonUnlock::describe(eng::TypeBuilder<ButtonUnlock>& t)
{
    t.field("button", &ButtonUnlock::button).field("HatSprite", &ButtonUnlock::HatSprite);
    t.field("AchievementNum", &ButtonUnlock::AchievementNum);
    t.method("CheckAch", &ButtonUnlock::CheckAch);
}

// The enable that comes before onStart is skipped, as onStart makes the same check itself.
void ButtonUnlock::onEnable()
{
    if (hasStarted())
        CheckAch();
}

void ButtonUnlock::CheckAch()
{
    button = object().getComponentInChildren<eng::Button>(true);
    eng::Button* b = button.get();
    HatSprite = b ? b->object().find("HatImage") : nullptr;
    const bool earned = prefs().getInt(AchievementNum) != 0;
    if (b)
        b->setInteractable(earned);
    // Alpha is 1 in both cases, so a locked hat shows as a black shape instead of vanishing.
    if (eng::Object* hat = HatSprite.get())
        if (eng::Image* image = hat->getComponent<eng::Image>())
            image->color = earned ? eng::Color{1, 1, 1, 1} : eng::Color{0, 0, 0, 1};
}

} // namespace game
