#include "game/world/LevelNameScript.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/platform/Platform.h"
#include "engine/ui/Text.h"
#include "game/audio/SoundCatalogue.h"

namespace game {

void LevelNameScript::describe(eng::TypeBuilder<LevelNameScript>& t)
{
    t.field("TextCont", &LevelNameScript::TextCont).field("textanim", &LevelNameScript::textanim);
    t.field("text", &LevelNameScript::text);
    t.field("RuLevelName", &LevelNameScript::RuLevelName).field("LevelName", &LevelNameScript::LevelName);
    t.readOnly<bool>("TriggeredBefore", [](const LevelNameScript& c) { return c.TriggeredBefore; });
    t.field("sound", &LevelNameScript::sound);
}

void LevelNameScript::onStart()
{
    // When TextCont is set, its animator replaces whatever textanim held before.
    if (eng::Object* cont = TextCont.get())
        textanim = cont->getComponent<eng::Animator>();
}

void LevelNameScript::onTriggerEnter(const eng::Contact& c)
{
    if (TriggeredBefore || !c.otherObject || c.otherObject->tag() != "Player")
        return;
    const eng::Platform* platform = scene().service<eng::Platform>();
    if (eng::Text* field = text.get(); field && platform) {
        // Every language but Russian reads the English name, as every other text of the game does.
        field->text = platform->isLanguage("ru") ? RuLevelName : LevelName;
    }
    if (eng::Animator* anim = textanim.get())
        anim->setTrigger("NewLevel");
    TriggeredBefore = true;
    startRoutine(PlaySoundLater());
}

eng::Routine LevelNameScript::PlaySoundLater()
{
    // The wait sits in a routine, so the trigger handler returns at once.
    co_await eng::wait(kSoundDelay);
    if (AudioManager* a = sound.get())
        a->Play("LevelName");
}

} // namespace game
