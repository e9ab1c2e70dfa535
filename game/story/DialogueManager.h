#pragma once
// Shows every dialogue of the world, one sentence at a time: typed letter by letter with the letter
// sound, held two seconds (game time) when complete, then the next one; the player never presses
// anything to advance. Plain dialogues float at their speaker's anchor and leave the hero free; a
// portrait dialogue runs in the portrait panel, holds the hero still, and holding jump shows the
// line being typed at once. Lives on /DialogueManager of the world.
#include "engine/core/Describe.h"
#include "game/story/DialogueRecords.h"

#include <deque>
#include <string>

namespace eng {
class Animator;
class Text;
} // namespace eng

namespace game {

class Movement;
class AudioManager;

class DialogueManager : public eng::Component {
    EMBER_COMPONENT(DialogueManager)
public:
    eng::Ref<eng::Text> dialogueText;    // the floating speech of plain dialogues
    eng::Ref<eng::Text> proDialogueText; // the portrait panel's text
    eng::Ref<eng::Text> titleName;       // the portrait panel's speaker title (the characters write it)
    eng::Ref<Movement> Player;           // empty: the Movement of the object tagged "Player"
    eng::Ref<eng::Animator> anim;        // the floating speech: "UnFadeText", "FadeText"
    eng::Ref<eng::Animator> proAnim;     // the portrait panel: "End"
    eng::Ref<eng::Animator> port;        // the running portrait: expression numbers and "End"
    std::deque<std::string> sentences;   // still to show
    std::deque<int> animNum;             // their expressions, in step (portrait dialogues)
    bool start = false;                  // a dialogue is on screen
    bool isPro = false;                  // the running one is a portrait dialogue
    // The running dialogue has ended or is asked to end after its current sentence; shared by all.
    static bool endDialogue;
    eng::Ref<eng::Object> DialogPos; // the anchor the floating speech follows
    bool delay = false;              // a dialogue's sentences are loaded
    bool skip = false;               // jump is held: finish the portrait line at once
    eng::Ref<AudioManager> Sounds;   // plays "WordSound"

    void onStart() override;
    void update() override;

    void StartDialogue(const Dialogue& dialogue);
    void StartProDialogue(const ProDialogue& dialogue, const eng::Ref<eng::Animator>& Portrait);
    void DisplayNextSentence();
    eng::Routine TypeSentence(std::string sentence, int aNum);
    void EndDialogue();
    // Closes the running dialogue at once, the letter being typed and the hold included: its
    // speaker went away (its room switched off). The portrait panel's text is emptied, the hero let go.
    void CloseNow();

    static void describe(eng::TypeBuilder<DialogueManager>& t);

private:
    // Appends the letter of `sentence` that starts at byte `i` to `target` with its sound; returns
    // where the next letter starts.
    size_t typeLetter(const eng::Ref<eng::Text>& target, const std::string& sentence, size_t i);
    void letterSound(std::string_view letter);
    bool jumpPressed() const;
    bool jumpReleased() const;
};

} // namespace game
