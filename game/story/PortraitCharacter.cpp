#include "game/story/PortraitCharacter.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/BoxCollider.h"
#include "engine/ui/Text.h"
#include "game/menu/LanguageRule.h"
#include "game/story/DialogueManager.h"

namespace game {

namespace {

// The fields every portrait character shares, in their order around the tutor's extras.
template <class T> void describeFirst(eng::TypeBuilder<T>& t)
{
    t.field("Portrait", &T::Portrait).field("PortraitImage", &T::PortraitImage);
}
template <class T> void describePanel(eng::TypeBuilder<T>& t)
{
    t.field("ProDialogue", &T::ProDialogue).field("start", &T::start);
}
template <class T> void describeLines(eng::TypeBuilder<T>& t)
{
    t.field("titleName", &T::titleName)
        .field("DialogueText", &T::DialogueText)
        .field("dialogue", &T::dialogue);
}
template <class T> void describeMethods(eng::TypeBuilder<T>& t)
{
    t.method("StartDialogue", &T::StartDialogue);
    t.method("StartScene", &T::StartScene).method("HideDialoguePanel", &T::HideDialoguePanel);
}
// Serves the two characters without extras; CatTutor calls the pieces itself, because its own
// fields stand between them and its completed field is published under another name.
template <class T> void describeCharacter(eng::TypeBuilder<T>& t)
{
    describeFirst(t);
    describePanel(t);
    t.field("DialogueCompleted", &T::DialogueCompleted);
    describeLines(t);
    describeMethods(t);
}

} // namespace

void PortraitCharacter::onStart()
{
    DialogueCompleted = get(prefs(), key());
}

void PortraitCharacter::onTriggerEnter(const eng::Contact& c)
{
    if (!c.otherObject || c.otherObject->tag() != "Player" || DialogueCompleted == 1 || start)
        return;
    // The zone fires once.
    if (auto* zone = object().getComponent<eng::BoxCollider>())
        zone->setEnabled(false);
    if (eng::Text* text = DialogueText.get())
        text->text.clear();
    if (eng::Text* title = titleName.get())
        title->text = isRussian(scene()) ? dialogue.RuName : dialogue.EngName;
    start = true;
    if (eng::Object* panel = ProDialogue.get())
        panel->setActive(true);
    startRoutine(StartScene());
}

eng::Routine PortraitCharacter::StartScene()
{
    // The flag is static and may still be up from an earlier dialogue; left up, it would make
    // update() take this talk as ended and close the panel.
    DialogueManager::endDialogue = false;
    co_await eng::wait(0.5);
    wakeUp();
    // Only the key is written after this, not DialogueCompleted: that member must stay 0 here, or
    // update() would not see the end and the panel would stay open.
    StartDialogue();
    set(prefs(), key(), 1);
}

void PortraitCharacter::StartDialogue()
{
    if (eng::Object* image = PortraitImage.get())
        image->setActive(true);
    if (DialogueManager* manager = scene().findObjectOfType<DialogueManager>())
        manager->StartProDialogue(dialogue, Portrait);
}

void PortraitCharacter::onDisable()
{
    if (!start || panelClosed)
        return;
    DialogueManager* manager = scene().findObjectOfType<DialogueManager>();
    // The talk runs on, unseen speaker or not (its timing is the world's); its panel goes with it.
    if (manager && manager->start && manager->isPro && manager->port.get() == Portrait.get()) {
        manager->closeOnEnd(ProDialogue, PortraitImage);
        return;
    }
    // Switched off before its talk began, or after it ended: nothing more will close the panel.
    panelClosed = true;
    if (eng::Object* panel = ProDialogue.get())
        panel->setActive(false);
    if (eng::Object* image = PortraitImage.get())
        image->setActive(false);
}

void PortraitCharacter::update()
{
    if (DialogueCompleted != 1 && start && DialogueManager::endDialogue) {
        // Makes this branch run only once, even if endDialogue stays up for further frames.
        DialogueCompleted = 1;
        set(prefs(), key(), 1);
        startRoutine(HideDialoguePanel());
    }
}

eng::Routine PortraitCharacter::HideDialoguePanel()
{
    fallAsleep();
    co_await eng::wait(0.8);
    panelClosed = true;
    if (eng::Object* panel = ProDialogue.get())
        panel->setActive(false);
    if (eng::Object* image = PortraitImage.get())
        image->setActive(false);
}

void CatTutor::describe(eng::TypeBuilder<CatTutor>& t)
{
    t.field("anim", &CatTutor::anim);
    describeFirst(t);
    t.field("Pointer", &CatTutor::Pointer);
    describePanel(t);
    t.field("TutorCompleted", &CatTutor::DialogueCompleted);
    describeLines(t);
    t.field("stop", &CatTutor::stop).field("isPro", &CatTutor::isPro);
    describeMethods(t);
}

void CatTutor::onStart()
{
    // Sleep is sent on every start, also when the talk was had already; only StartScene() wakes
    // the body.
    fallAsleep();
    PortraitCharacter::onStart();
}

void CatTutor::fallAsleep()
{
    if (eng::Animator* body = anim.get())
        body->setTrigger("Sleep");
}

void CatTutor::wakeUp()
{
    if (eng::Animator* body = anim.get())
        body->setTrigger("Awake");
}

void RezzettaScript::describe(eng::TypeBuilder<RezzettaScript>& t)
{
    describeCharacter(t);
}
void RealRezettaDialogue::describe(eng::TypeBuilder<RealRezettaDialogue>& t)
{
    describeCharacter(t);
}

} // namespace game
