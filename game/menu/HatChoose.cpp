/*
 * Swaps the sprite on the hero's hat renderer: the ten numbered methods, registered by name here,
 * all go through one bounds-checked lookup, and clearing assigns an empty sprite.
 */
#include "game/menu/HatChoose.h"

#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/render/SpriteRenderer.h"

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

// k counts from 1, and the callers pass 1 to 10. With eight pictures, 8 shows Hat[7], while 9 logs
// a warning and leaves the present hat on.
void HatChoose::choose(int k)
{
    if (size_t(k) > Hat.size()) {
        eng::Log::warning(object().path() + ": HatChoose: no picture for hat " + std::to_string(k));
        return;
    }
    if (eng::SpriteRenderer* r = HatSprite.get())
        r->sprite = Hat[size_t(k - 1)];
}

void HatChoose::ClearHat()
{
    if (eng::SpriteRenderer* r = HatSprite.get())
        r->sprite = {};
}

} // namespace game
