/*
 * Hands the component's own dialogue to the scene's DialogueManager; with no manager found,
 * nothing happens.
 */
#include "game/story/DialogueTrigger.h"

#include "engine/core/Scene.h"
#include "game/story/DialogueManager.h"

namespace game {

void DialogueTrigger::TriggerDialogue()
{
    if (DialogueManager* manager = scene().findObjectOfType<DialogueManager>())
        manager->StartDialogue(dialogue);
}

} // namespace game
