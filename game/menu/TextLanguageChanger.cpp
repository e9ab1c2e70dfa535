/*
 * Sets the font once in onStart, by the same isRussian rule that TextLang uses for its words; an
 * object without a text field is left alone.
 */
#include "game/menu/TextLanguageChanger.h"

#include "engine/core/Object.h"
#include "engine/ui/Text.h"
#include "game/menu/LanguageRule.h"

namespace game {

void TextLanguageChanger::describe(eng::TypeBuilder<TextLanguageChanger>& t)
{
    t.field("EngFont", &TextLanguageChanger::EngFont).field("RusFont", &TextLanguageChanger::RusFont);
}

void TextLanguageChanger::onStart()
{
    FontStyle = object().getComponent<eng::Text>();
    if (eng::Text* text = FontStyle.get())
        text->font = isRussian(scene()) ? RusFont : EngFont;
}

} // namespace game
