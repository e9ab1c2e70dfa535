#pragma once
// A chatty character: the first time the hero enters its zone in a scene load it says one of its
// plain dialogues, picked at random, as floating speech; walking away cuts it short after the
// sentence on screen. Talked out until the next load of the world.
#include "engine/core/Describe.h"
#include "game/story/DialogueRecords.h"

#include <vector>

namespace eng {
class Animator;
}

namespace game {

class DialogueManager;

class TalkScript : public eng::Component {
    EMBER_COMPONENT(TalkScript)
public:
    eng::Ref<eng::Animator> anim; // empty: the floating speech's, tagged "normalDialogue"; not used further
    bool start = false;           // it has started talking (never cleared)
    int TutorCompleted = 0;       // not used
    std::vector<Dialogue> dialogue;
    int randomNumber = 0; // the chosen dialogue
    bool stop = false;    // not used

    void onStart() override;
    void update() override;
    void onTriggerEnter(const eng::Contact& c) override;
    void onTriggerExit(const eng::Contact& c) override;
    // Switched off mid-talk (its room left behind): its floating text closes at once.
    void onDisable() override;

    void StartDialogue();
    eng::Routine HideDialoguePanel();
    eng::Routine StartScene();

    static void describe(eng::TypeBuilder<TalkScript>& t);

private:
    eng::Ref<DialogueManager> dialogues; // the scene's, found once
};

} // namespace game
