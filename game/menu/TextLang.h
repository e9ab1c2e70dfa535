#pragma once
// A static text in two languages: when created, fills its text field with the Russian or the
// English content by the language rule. Without a text field it does nothing.
#include "engine/core/Describe.h"

#include <string>

namespace eng {
class Text;
}

namespace game {

class TextLang : public eng::Component {
    EMBER_COMPONENT(TextLang)
public:
    std::string RuText;
    std::string EngText;

    void onCreate() override;

    static void describe(eng::TypeBuilder<TextLang>& t);

private:
    eng::Ref<eng::Text> dialogueText; // the text field to fill (set in the scene)
};

} // namespace game
