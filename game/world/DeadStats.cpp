/*
 * Picks the sentence for the language, then types it in a routine that adds one character and one
 * sound per step.
 */
#include "game/world/DeadStats.h"

#include "engine/ui/Text.h"
#include "game/audio/SoundCatalogue.h"
#include "game/menu/LanguageRule.h"

namespace game {

namespace {
constexpr double kLetterSeconds = 0.1;
constexpr double kAfterSeconds = 2;
} // namespace

void DeadStats::describe(eng::TypeBuilder<DeadStats>& t)
{
    t.field("sentence", &DeadStats::sentence).field("Sounds", &DeadStats::Sounds);
    t.field("TextTime", &DeadStats::TextTime).field("sentenceRu", &DeadStats::sentenceRu);
    t.method("StartDialogue", &DeadStats::StartDialogue);
}

void DeadStats::StartDialogue()
{
    // The Russian text needs both a filled sentenceRu and a Russian setting; otherwise `sentence`
    // is typed.
    const bool ru = !sentenceRu.empty() && isRussian(scene());
    startRoutine(TypeSentence(ru ? sentenceRu : sentence));
}

// The text is taken by value, so the routine owns its copy across the waits.
eng::Routine DeadStats::TypeSentence(std::string text)
{
    // A character is a whole UTF-8 sequence, so a Cyrillic letter never shows half typed.
    for (size_t i = 0; i < text.size();) {
        const size_t n = size_t(eng::utf8CharLength(text, i));
        co_await eng::wait(kLetterSeconds);
        if (eng::Text* t = TextTime.get())
            t->text.append(text, i, n);
        if (AudioManager* s = Sounds.get())
            s->Play("WordSound2");
        // The step is in bytes: a two-byte Cyrillic letter moves i by 2.
        i += n;
        co_await eng::nextFrame();
    }
    co_await eng::wait(kAfterSeconds);
}

} // namespace game
