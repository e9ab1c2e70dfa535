#pragma once
// A character who talks once in the player's whole progress: the first time the hero enters its
// zone the portrait panel opens with its title, the hero is held, and half a second later its
// portrait dialogue runs; the panel closes 0.8 s after the end. A progress key remembers that the
// talk was had (written when it starts and again when it ends), so it stays silent from then on.
// `CatTutor`, `RezzettaScript` and `RealRezettaDialogue` differ only in their key and in the
// tutor's sleeping body.
#include "engine/core/Describe.h"
#include "game/story/DialogueRecords.h"
#include "game/world/ProgressKeys.h"

namespace eng {
class Animator;
class Text;
} // namespace eng

namespace game {

class PortraitCharacter : public eng::Component {
public:
    eng::Ref<eng::Animator> Portrait; // handed to the dialogue: expressions and "End"
    eng::Ref<eng::Object> PortraitImage;
    eng::Ref<eng::Object> ProDialogue; // the portrait panel
    bool start = false;                // the dialogue was started in this scene
    int DialogueCompleted = 0;         // 1 once had; read from the key before the first frame
    eng::Ref<eng::Text> titleName;
    eng::Ref<eng::Text> DialogueText;
    game::ProDialogue dialogue;

    void onStart() override;
    void update() override;
    void onTriggerEnter(const eng::Contact& c) override;
    // Switched off mid-talk (its room left behind): the panel and the portrait close at once, with
    // the dialogue, instead of staying on screen for the next speaker.
    void onDisable() override;

    void StartDialogue();
    eng::Routine StartScene();
    eng::Routine HideDialoguePanel();

protected:
    virtual IntKey key() const = 0;
    bool panelClosed = false; // the talk's panel has been closed (its end, or switched off)
    // The tutor's body falls asleep and wakes up; the others have no such step.
    virtual void fallAsleep() {}
    virtual void wakeUp() {}
};

// The sleeping tutor at the start, who explains the charged jump.
class CatTutor : public PortraitCharacter {
    EMBER_COMPONENT(CatTutor)
public:
    eng::Ref<eng::Animator> anim;  // the sleeping body: "Sleep", "Awake"
    eng::Ref<eng::Object> Pointer; // not used
    bool stop = false;             // not used
    bool isPro = false;            // not used

    void onStart() override;

    static void describe(eng::TypeBuilder<CatTutor>& t);

protected:
    IntKey key() const override { return keys::TutorCompleted; }
    void fallAsleep() override;
    void wakeUp() override;
};

// The visitor who shows up when all six crystals are held.
class RezzettaScript : public PortraitCharacter {
    EMBER_COMPONENT(RezzettaScript)
public:
    static void describe(eng::TypeBuilder<RezzettaScript>& t);

protected:
    IntKey key() const override { return keys::ImpettaCompleted; }
};

// The companion freed from the ice.
class RealRezettaDialogue : public PortraitCharacter {
    EMBER_COMPONENT(RealRezettaDialogue)
public:
    static void describe(eng::TypeBuilder<RealRezettaDialogue>& t);

protected:
    IntKey key() const override { return keys::RezettaCompleted; }
};

} // namespace game
