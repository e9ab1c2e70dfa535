#include "game/story/TalkScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/Log.h"
#include "engine/core/Object.h"
#include "engine/core/Random.h"
#include "engine/core/Scene.h"
#include "game/story/DialogueManager.h"

namespace game {

void TalkScript::describe(eng::TypeBuilder<TalkScript>& t)
{
    t.field("anim", &TalkScript::anim).field("start", &TalkScript::start);
    t.field("TutorCompleted", &TalkScript::TutorCompleted).field("dialogue", &TalkScript::dialogue);
    t.field("randomNumber", &TalkScript::randomNumber).field("stop", &TalkScript::stop);
    t.method("StartDialogue", &TalkScript::StartDialogue);
    t.method("HideDialoguePanel", &TalkScript::HideDialoguePanel)
        .method("StartScene", &TalkScript::StartScene);
}

void TalkScript::onStart()
{
    if (!anim)
        if (eng::Object* speech = scene().findWithTag("normalDialogue"))
            anim = speech->getComponent<eng::Animator>();
    dialogues = scene().findObjectOfType<DialogueManager>();
}

void TalkScript::onTriggerEnter(const eng::Contact& c)
{
    if (start || !c.otherObject || c.otherObject->tag() != "Player")
        return;
    start = true;
    // The upper bound is excluded: three dialogues give 0, 1 or 2. With an empty list no number
    // passes the check in StartDialogue().
    randomNumber = random().range(0, int(dialogue.size()));
    StartDialogue();
}

void TalkScript::onTriggerExit(const eng::Contact& c)
{
    if (start && c.otherObject && c.otherObject->tag() == "Player")
        DialogueManager::endDialogue = true;
}

void TalkScript::onDisable()
{
    DialogueManager* manager = dialogues.get();
    if (!start || !manager || !manager->start || manager->isPro || randomNumber < 0 ||
        randomNumber >= int(dialogue.size()))
        return;
    if (manager->DialogPos.get() == dialogue[size_t(randomNumber)].TextPosition.get())
        manager->CloseNow();
}

void TalkScript::update()
{
    // The flag is lowered once the dialogue has closed: lowering it while the cut-short dialogue is
    // still on screen would let it run on to its end.
    const DialogueManager* manager = dialogues.get();
    // A missing manager counts as closed, so the flag is lowered in that case too.
    if (start && DialogueManager::endDialogue && !(manager && manager->start))
        startRoutine(HideDialoguePanel());
}

void TalkScript::StartDialogue()
{
    // A character with nothing to say is a mistake of its data: say so and stay silent.
    if (randomNumber < 0 || randomNumber >= int(dialogue.size())) {
        eng::Log::error("TalkScript on " + object().path() + ": no dialogue " + std::to_string(randomNumber) +
                        " (it has " + std::to_string(dialogue.size()) + ")");
        return;
    }
    // Looked up again in case onStart() found no manager; if there is still none, nothing is said.
    if (!dialogues)
        dialogues = scene().findObjectOfType<DialogueManager>();
    if (DialogueManager* manager = dialogues.get())
        manager->StartDialogue(dialogue[size_t(randomNumber)]);
}

eng::Routine TalkScript::HideDialoguePanel()
{
    co_await eng::wait(0.8);
    DialogueManager::endDialogue = false;
}

// Uses randomNumber as it stands, which is 0 by default until an entry has drawn one.
eng::Routine TalkScript::StartScene()
{
    co_await eng::wait(2.0);
    StartDialogue();
}

} // namespace game
