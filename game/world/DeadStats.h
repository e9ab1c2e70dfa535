#pragma once
// The death screen: once shown, types its sentence into a text field letter by letter, with a typing
// sound for every letter. The sentence follows the language rule.
#include "engine/core/Describe.h"

#include <string>

namespace eng {
class Text;
}

namespace game {

class AudioManager;

class DeadStats : public eng::Component {
    EMBER_COMPONENT(DeadStats)
public:
    std::string sentence; // the sentence to type
    eng::Ref<AudioManager> Sounds;
    eng::Ref<eng::Text> TextTime; // where the sentence is typed, after what the scene gives it
    std::string sentenceRu;       // the sentence for Russian; empty types `sentence` in every language

    void onStart() override { StartDialogue(); }

    void StartDialogue();

    static void describe(eng::TypeBuilder<DeadStats>& t);

private:
    eng::Routine TypeSentence(std::string text);
};

} // namespace game
