#pragma once
// The lines characters speak, as stored in scenes and in the dialogue files of assets/dialogue/.
// A plain dialogue floats next to its speaker; a portrait dialogue runs in the portrait panel.
#include "engine/core/Describe.h"

#include <string>
#include <vector>

namespace game {

// A floating speech: sentences in both languages, shown one after the other at `TextPosition`.
struct Dialogue {
    EMBER_RECORD(Dialogue)
    bool ProDialogue = false;           // kept in the record; not read
    eng::Ref<eng::Object> TextPosition; // where the text floats; followed while it runs
    std::vector<std::string> sentencesRus;
    std::vector<std::string> sentencesEng;

    static void describe(eng::TypeBuilder<Dialogue>& t)
    {
        t.field("ProDialogue", &Dialogue::ProDialogue).field("TextPosition", &Dialogue::TextPosition);
        t.field("sentencesRus", &Dialogue::sentencesRus).field("sentencesEng", &Dialogue::sentencesEng);
    }
};

// One line of a portrait dialogue with the portrait's expression for it.
struct Text {
    EMBER_RECORD(Text)
    int animNum = 0;          // the expression: the portrait's trigger of that number
    std::string sentencesRus; // one line
    std::string sentencesEng;

    static void describe(eng::TypeBuilder<Text>& t)
    {
        t.field("animNum", &Text::animNum);
        t.field("sentencesRus", &Text::sentencesRus).field("sentencesEng", &Text::sentencesEng);
    }
};

// A portrait dialogue: the speaker's title in both languages and the lines.
struct ProDialogue {
    EMBER_RECORD(ProDialogue)
    std::string RuName;
    std::string EngName;
    std::vector<Text> text;

    static void describe(eng::TypeBuilder<ProDialogue>& t)
    {
        t.field("RuName", &ProDialogue::RuName).field("EngName", &ProDialogue::EngName);
        t.field("text", &ProDialogue::text);
    }
};

} // namespace game
