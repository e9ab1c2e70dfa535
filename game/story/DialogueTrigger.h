#pragma once
// Starts its plain dialogue when a control or an animation event calls TriggerDialogue.
#include "engine/core/Describe.h"
#include "game/story/DialogueRecords.h"

namespace game {

class DialogueTrigger : public eng::Component {
    EMBER_COMPONENT(DialogueTrigger)
public:
    Dialogue dialogue;

    void TriggerDialogue();

    static void describe(eng::TypeBuilder<DialogueTrigger>& t)
    {
        t.field("dialogue", &DialogueTrigger::dialogue);
        t.method("TriggerDialogue", &DialogueTrigger::TriggerDialogue);
    }
};

} // namespace game
