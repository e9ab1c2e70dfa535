#include "game/menu/ShowAchievement.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/ui/Image.h"
#include "engine/ui/Text.h"
#include "game/menu/LanguageRule.h"

namespace game {

namespace {
constexpr double kShownSeconds = 5;
} // namespace

void ShowAchievement::describe(eng::TypeBuilder<ShowAchievement>& t)
{
    t.field("Hats", &ShowAchievement::Hats).field("HatPic", &ShowAchievement::HatPic);
    t.field("AchBox", &ShowAchievement::AchBox).field("Texts", &ShowAchievement::Texts);
    t.field("NameText", &ShowAchievement::NameText).field("HowText", &ShowAchievement::HowText);
    t.method("ShowNewItem", &ShowAchievement::ShowNewItem).method("CloseBox", &ShowAchievement::CloseBox);
}

void ShowAchievement::onStart()
{
    if (eng::Object* box = AchBox.get())
        BoxAnim = box->getComponent<eng::Animator>();
}

void ShowAchievement::ShowNewItem(int AchievNum)
{
    if (AchievNum < 0 || size_t(AchievNum) >= Hats.size()) {
        // A wrong number is the caller's mistake; the pop-up still opens, with the picture it has.
        eng::Log::warning(object().path() + ": ShowAchievement: no hat picture for index " +
                          std::to_string(AchievNum));
    } else if (eng::Image* pic = HatPic.get()) {
        pic->sprite = Hats[size_t(AchievNum)];
    }
    // The words follow the language; a missing entry leaves the box without them, never stale.
    const bool ru = isRussian(scene());
    const AchievementText* words =
        AchievNum >= 0 && size_t(AchievNum) < Texts.size() ? &Texts[size_t(AchievNum)] : nullptr;
    if (eng::Text* name = NameText.get())
        name->setText(words ? words->name(ru) : std::string());
    if (eng::Text* how = HowText.get())
        how->setText(words ? words->how(ru) : std::string());
    if (eng::Object* box = AchBox.get())
        box->setActive(true);
    startRoutine(CloseBox());
}

eng::Routine ShowAchievement::CloseBox()
{
    if (eng::Animator* anim = BoxAnim.get())
        anim->setTrigger("Show");
    co_await eng::wait(kShownSeconds);
    if (eng::Object* box = AchBox.get())
        box->setActive(false);
}

} // namespace game
