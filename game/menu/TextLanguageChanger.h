#pragma once
// Gives the text field of its own object the font of the language of the texts: the Russian font
// (with Cyrillic letters) for Russian, the English font otherwise. Decided once, before the first frame.
#include "engine/core/Describe.h"
#include "engine/ui/Font.h"

namespace eng {
class Text;
}

namespace game {

class TextLanguageChanger : public eng::Component {
    EMBER_COMPONENT(TextLanguageChanger)
public:
    eng::Asset<eng::Font> EngFont;
    eng::Asset<eng::Font> RusFont;

    void onStart() override;

    static void describe(eng::TypeBuilder<TextLanguageChanger>& t);

private:
    eng::Ref<eng::Text> FontStyle; // the text field of this object
};

} // namespace game
