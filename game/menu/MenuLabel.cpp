/*
 * Picks the label's text once, at creation, by comparing the platform's language with "ru";
 * without a platform service the English text is used, and without a Text component nothing
 * happens.
 */
#include "game/menu/MenuLabel.h"

#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"

namespace game {

void MenuLabel::describe(eng::TypeBuilder<MenuLabel>& t)
{
    t.field("RuText", &MenuLabel::RuText);
    t.field("EngText", &MenuLabel::EngText);
}

void MenuLabel::onCreate()
{
    eng::Text* text = object().getComponent<eng::Text>();
    if (!text)
        return;
    const eng::Platform* platform = scene().service<eng::Platform>();
    text->setText(platform && platform->language() == "ru" ? RuText : EngText);
}

} // namespace game
