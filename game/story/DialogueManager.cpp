#include "game/story/DialogueManager.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/core/StaticState.h"
#include "engine/input/Input.h"
#include "engine/physics/Body2D.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundCatalogue.h"
#include "game/menu/LanguageRule.h"
#include "game/player/Movement.h"

namespace game {

bool DialogueManager::endDialogue = false;

namespace {

const bool kFlagsRegistered = eng::StaticState::add([] { DialogueManager::endDialogue = false; });

constexpr float kLetterWait = 0.03f; // seconds of game time before each letter
constexpr float kHoldTime = 2.0f;    // a complete sentence stays this long
// Room for the longest line of any dialogue file, made once, so typing never grows the text in play.
constexpr size_t kLineCapacity = 1024;

// The length in bytes of the UTF-8 character that starts at `s[i]` (a stray byte counts as one).
size_t letterLength(const std::string& s, size_t i)
{
    const auto lead = static_cast<unsigned char>(s[i]);
    const size_t n = lead < 0x80           ? 1
                     : (lead >> 5) == 0x6  ? 2
                     : (lead >> 4) == 0xE  ? 3
                     : (lead >> 3) == 0x1E ? 4
                                           : 1;
    return i + n <= s.size() ? n : s.size() - i;
}

void fire(const eng::Ref<eng::Animator>& a, std::string_view trigger)
{
    if (eng::Animator* animator = a.get())
        animator->setTrigger(trigger);
}

void clear(const eng::Ref<eng::Text>& t)
{
    if (eng::Text* text = t.get())
        text->text.clear();
}

} // namespace

void DialogueManager::describe(eng::TypeBuilder<DialogueManager>& t)
{
    t.field("dialogueText", &DialogueManager::dialogueText)
        .field("proDialogueText", &DialogueManager::proDialogueText)
        .field("titleName", &DialogueManager::titleName)
        .field("Player", &DialogueManager::Player);
    t.field("anim", &DialogueManager::anim)
        .field("proAnim", &DialogueManager::proAnim)
        .field("port", &DialogueManager::port);
    // For watching a run: how many sentences are still queued.
    t.readOnly<int>("sentences", [](const DialogueManager& m) { return int(m.sentences.size()); });
    t.field("start", &DialogueManager::start).field("isPro", &DialogueManager::isPro);
    t.property<bool>(
        "endDialogue", [](const DialogueManager&) { return DialogueManager::endDialogue; },
        [](DialogueManager&, bool v) { DialogueManager::endDialogue = v; });
    t.field("DialogPos", &DialogueManager::DialogPos).field("delay", &DialogueManager::delay);
    t.field("skip", &DialogueManager::skip).field("Sounds", &DialogueManager::Sounds);
    t.method("DisplayNextSentence", &DialogueManager::DisplayNextSentence);
    t.method("EndDialogue", &DialogueManager::EndDialogue);
}

void DialogueManager::onStart()
{
    if (!Sounds)
        eng::Log::warning("No_Sounds_manager");
    sentences.clear();
    animNum.clear();
    for (const eng::Ref<eng::Text>* t : {&dialogueText, &proDialogueText})
        if (eng::Text* text = t->get())
            text->text.reserve(kLineCapacity);
    if (!Player)
        if (eng::Object* hero = scene().findWithTag("Player"))
            Player = hero->getComponent<Movement>();
}

void DialogueManager::StartDialogue(const Dialogue& dialogue)
{
    isPro = false;
    fire(anim, "UnFadeText");
    start = true;
    endDialogue = false;
    DialogPos = dialogue.TextPosition;
    if (eng::Object* at = DialogPos.get(); at && dialogueText)
        dialogueText->object().setPosition(at->position());
    sentences.clear();
    if (!delay) {
        const auto& list = isRussian(scene()) ? dialogue.sentencesRus : dialogue.sentencesEng;
        sentences.assign(list.begin(), list.end());
        delay = true;
    }
    DisplayNextSentence();
}

void DialogueManager::StartProDialogue(const ProDialogue& dialogue, const eng::Ref<eng::Animator>& Portrait)
{
    isPro = true;
    port = Portrait;
    clear(proDialogueText);
    start = true;
    endDialogue = false;
    if (Movement* hero = Player.get()) {
        hero->Stunned = true;
        // The held controller no longer steers the body, and the hero's feet barely grip: stop
        // the walk, or the hero glides on through the talk.
        if (eng::Body2D* body = hero->rb.get())
            body->setVelocity({0, body->velocity().y});
    }
    sentences.clear();
    animNum.clear();
    if (!delay) {
        const bool russian = isRussian(scene());
        for (const Text& line : dialogue.text) {
            animNum.push_back(line.animNum);
            sentences.push_back(russian ? line.sentencesRus : line.sentencesEng);
        }
        delay = true;
    }
    DisplayNextSentence();
}

void DialogueManager::DisplayNextSentence()
{
    if (sentences.empty() || endDialogue) {
        EndDialogue();
        return;
    }
    int aNum = 0;
    if (isPro && !animNum.empty()) {
        aNum = animNum.front();
        animNum.pop_front();
    }
    std::string sentence = std::move(sentences.front());
    sentences.pop_front();
    stopAllRoutines();
    startRoutine(TypeSentence(std::move(sentence), aNum));
}

eng::Routine DialogueManager::TypeSentence(std::string sentence, int aNum)
{
    // The kind is the one this sentence started with: a new dialogue started meanwhile does not
    // change how this one types.
    const bool portrait = isPro;
    const eng::Ref<eng::Text>& target = portrait ? proDialogueText : dialogueText;
    clear(target);
    if (portrait) {
        char expression[12];
        std::snprintf(expression, sizeof expression, "%d", aNum);
        fire(port, expression);
    }
    for (size_t i = 0; i < sentence.size();) {
        if (portrait) {
            // Ended from outside: typing stops after the letter on screen and no sentence follows
            // (the end also sets `skip`, which must not fill the line in).
            if (endDialogue) {
                stopAllRoutines();
                co_return;
            }
            // Jump held: the whole portrait line at once.
            if (skip) {
                if (eng::Text* text = target.get())
                    text->text = sentence;
                break;
            }
        }
        co_await eng::wait(kLetterWait);
        i = typeLetter(target, sentence, i);
        co_await eng::nextFrame();
    }
    co_await eng::wait(kHoldTime);
    skip = false;
    DisplayNextSentence();
}

size_t DialogueManager::typeLetter(const eng::Ref<eng::Text>& target, const std::string& sentence, size_t i)
{
    const size_t n = letterLength(sentence, i);
    if (eng::Text* text = target.get())
        text->text.append(sentence, i, n);
    letterSound(std::string_view(sentence).substr(i, n));
    return i + n;
}

void DialogueManager::EndDialogue()
{
    start = false;
    delay = false;
    endDialogue = true;
    if (!isPro) {
        fire(anim, "FadeText");
        return;
    }
    skip = true;
    if (Movement* hero = Player.get())
        hero->Stunned = false;
    fire(proAnim, "End");
    fire(port, "End");
    for (eng::Ref<eng::Object>* o : {&endPanel, &endPortrait}) {
        if (eng::Object* shown = o->get())
            shown->setActive(false);
        *o = eng::Ref<eng::Object>();
    }
}

void DialogueManager::closeOnEnd(const eng::Ref<eng::Object>& panel, const eng::Ref<eng::Object>& portrait)
{
    endPanel = panel;
    endPortrait = portrait;
}

void DialogueManager::update()
{
    if (start)
        if (eng::Object* at = DialogPos.get(); at && dialogueText)
            dialogueText->object().setPosition(at->position());
    if (skip && jumpReleased())
        skip = false;
    else if (!skip && jumpPressed())
        skip = true;
}

void DialogueManager::letterSound(std::string_view letter)
{
    if (letter != " ")
        if (AudioManager* sounds = Sounds.get())
            sounds->Play("WordSound");
}

bool DialogueManager::jumpPressed() const
{
    const Movement* hero = Player.get();
    return input().getButtonDown("Jump") || (hero && hero->JumpBDown);
}

bool DialogueManager::jumpReleased() const
{
    const Movement* hero = Player.get();
    return input().getButtonUp("Jump") || (hero && hero->JumpBUp);
}

} // namespace game
