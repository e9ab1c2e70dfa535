/*
 * Chooses between two strings through isRussian once, in onCreate, so this component does not
 * follow a language change made after that.
 */
#include "game/menu/TextLang.h"

#include "engine/ui/Text.h"
#include "game/menu/LanguageRule.h"

namespace game {

void TextLang::describe(eng::TypeBuilder<TextLang>& t)
{
    t.field("dialogueText", &TextLang::dialogueText);
    t.field("RuText", &TextLang::RuText).field("EngText", &TextLang::EngText);
}

void TextLang::onCreate()
{
    eng::Text* text = dialogueText.get();
    if (!text)
        return;
    text->text = isRussian(scene()) ? RuText : EngText;
}

} // namespace game
