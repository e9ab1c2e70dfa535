#include "game/menu/HatChoose.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"
#include "game/settings/Settings.h"

namespace game {

void HatChoose::describe(eng::TypeBuilder<HatChoose>& t)
{
    t.field("HatSprite", &HatChoose::HatSprite).field("Hat", &HatChoose::Hat);
    t.method("Achiement1", &HatChoose::Achiement1).method("Achiement2", &HatChoose::Achiement2);
    t.method("Achiement3", &HatChoose::Achiement3).method("Achiement4", &HatChoose::Achiement4);
    t.method("Achiement5", &HatChoose::Achiement5).method("Achiement6", &HatChoose::Achiement6);
    t.method("Achiement7", &HatChoose::Achiement7).method("Achiement8", &HatChoose::Achiement8);
    t.method("Achiement9", &HatChoose::Achiement9).method("Achiement10", &HatChoose::Achiement10);
    t.method("ClearHat", &HatChoose::ClearHat);
}

namespace {
constexpr const char* kHatSetting = "Hat";
} // namespace

void HatChoose::onStart()
{
    // A hand-edited number outside the hats leaves the scene's hat on, like no choice at all.
    const int k = Settings::whole(Settings::store(scene()), kHatSetting);
    if (k >= 0 && size_t(k) <= Hat.size())
        wear(k);
}

void HatChoose::choose(int k)
{
    if (size_t(k) > Hat.size()) {
        eng::Log::warning(object().path() + ": HatChoose: no picture for hat " + std::to_string(k));
        return;
    }
    wear(k);
    if (eng::SettingsStore* s = Settings::store(scene()))
        Settings::setWhole(*s, kHatSetting, k);
}

void HatChoose::ClearHat()
{
    wear(0);
    if (eng::SettingsStore* s = Settings::store(scene()))
        Settings::setWhole(*s, kHatSetting, 0);
}

void HatChoose::wear(int k)
{
    if (eng::SpriteRenderer* r = HatSprite.get())
        r->sprite = k > 0 ? Hat[size_t(k - 1)] : eng::Asset<eng::Sprite>{};
}

} // namespace game
