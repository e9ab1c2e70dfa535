#include "game/menu/HatInfo.h"

#include "engine/core/Object.h"
#include "engine/input/Input.h"
#include "engine/platform/ProgressStore.h"
#include "engine/ui/Button.h"
#include "engine/ui/Text.h"
#include "engine/ui/UiSystem.h"
#include "game/menu/ButtonUnlock.h"
#include "game/menu/LanguageRule.h"
#include "game/menu/MenuFocus.h"
#include "game/settings/Settings.h"

namespace game {

void HatInfo::describe(eng::TypeBuilder<HatInfo>& t)
{
    t.field("Buttons", &HatInfo::Buttons).field("Texts", &HatInfo::Texts);
    t.field("NameText", &HatInfo::NameText)
        .field("HowText", &HatInfo::HowText)
        .field("Focus", &HatInfo::Focus);
    t.field("EarnedRu", &HatInfo::EarnedRu).field("EarnedEng", &HatInfo::EarnedEng);
    t.field("LockedRu", &HatInfo::LockedRu).field("LockedEng", &HatInfo::LockedEng);
    t.field("EarnedColor", &HatInfo::EarnedColor).field("LockedColor", &HatInfo::LockedColor);
    t.method("Show", &HatInfo::Show);
}

int HatInfo::pointedHat() const
{
    // Locked buttons take no press, so the pointer's place decides, not the button's state.
    if (const eng::UiSystem* ui = scene().system<eng::UiSystem>()) {
        const eng::Vec2 at = input().pointerPosition();
        for (size_t i = 0; i < Buttons.size(); ++i) {
            eng::Rect r;
            const ButtonUnlock* b = Buttons[i].get();
            if (b && ui->screenRectOf(&b->object(), r) && r.contains(at))
                return int(i) + 1;
        }
    }
    if (const MenuFocus* f = Focus.get())
        if (const eng::Selectable* s = f->focused())
            for (size_t i = 0; i < Buttons.size(); ++i)
                if (const ButtonUnlock* b = Buttons[i].get();
                    b && static_cast<const eng::Selectable*>(b->button.get()) == s)
                    return int(i) + 1;
    return 0;
}

void HatInfo::update()
{
    int k = pointedHat();
    if (k == 0)
        k = shown > 0 ? shown : Settings::whole(Settings::store(scene()), "Hat");
    if (k < 1 || size_t(k) > Buttons.size())
        k = 1;
    const ButtonUnlock* b = size_t(k) <= Buttons.size() ? Buttons[size_t(k - 1)].get() : nullptr;
    const bool earned = b && prefs().getInt(b->AchievementNum) != 0;
    if (k != shown || earned != shownEarned)
        Show(k);
}

void HatInfo::Show(int k)
{
    if (k < 1 || size_t(k) > Texts.size())
        return;
    const ButtonUnlock* b = size_t(k) <= Buttons.size() ? Buttons[size_t(k - 1)].get() : nullptr;
    const bool earned = b && prefs().getInt(b->AchievementNum) != 0;
    const bool ru = isRussian(scene());
    const AchievementText& words = Texts[size_t(k - 1)];
    if (eng::Text* name = NameText.get()) {
        name->setText(words.name(ru) + (earned ? (ru ? EarnedRu : EarnedEng) : (ru ? LockedRu : LockedEng)));
        name->color = earned ? EarnedColor : LockedColor;
    }
    if (eng::Text* how = HowText.get())
        how->setText(words.how(ru));
    shown = k;
    shownEarned = earned;
}

} // namespace game
