/*
 * Runs the ice block through two timed routines. Contacts with the hero keep `isPlayer` and the
 * animator's bool of the same name in step, and a landing starts BreakChains, which frees the body
 * once its wait is over. Touching an object tagged "FireTrigger" starts Melting, which stores the
 * progress, turns the companion on and turns the block off. `isChained` gates the contact
 * handlers: once it is false they ignore the hero.
 */
#include "game/story/IceBlock.h"

#include "engine/anim/Animator.h"
#include "engine/core/Object.h"
#include "engine/core/Scene.h"
#include "engine/physics/Body2D.h"
#include "game/audio/SoundCatalogue.h"
#include "game/menu/EarnAchievement.h"
#include "game/menu/ShowAchievement.h"
#include "game/world/ProgressKeys.h"

namespace game {

namespace {

constexpr float kHoldToBreak = 3.0f; // seconds on the block before the chains give
constexpr float kMeltTime = 5.0f;    // seconds in the fire before the companion is out

bool isHero(const eng::Contact& c)
{
    return c.otherObject && c.otherObject->compareTag("Player");
}

} // namespace

void IceBlock::describe(eng::TypeBuilder<IceBlock>& t)
{
    t.field("audio", &IceBlock::audio).field("rb", &IceBlock::rb);
    t.field("isPlayer", &IceBlock::isPlayer).field("isChained", &IceBlock::isChained);
    t.field("anim", &IceBlock::anim).field("cAnim", &IceBlock::cAnim);
    t.field("Rezetta", &IceBlock::Rezetta).field("Achievement", &IceBlock::Achievement);
    t.method("BreakChains", &IceBlock::BreakChains).method("Melting", &IceBlock::Melting);
}

void IceBlock::onStart()
{
    rb = object().getComponent<eng::Body2D>();
    anim = object().getComponent<eng::Animator>();
    if (!audio)
        audio = scene().findObjectOfType<AudioManager>();
}

void IceBlock::onDisable()
{
    // Switched off (its room streamed out) it hears no end of the hero's contact: the hero is off it
    // now, so the next landing counts again.
    if (!isChained)
        return;
    isPlayer = false;
    if (eng::Animator* a = anim.get())
        a->setBool("isPlayer", false);
}

void IceBlock::onContactBegin(const eng::Contact& c)
{
    // The `isPlayer` test lets a further contact of a hero already on the block pass without
    // starting another wait.
    if (!isHero(c) || isPlayer || !isChained)
        return;
    isPlayer = true;
    if (eng::Animator* a = anim.get())
        a->setBool("isPlayer", true);
    startRoutine(BreakChains());
}

void IceBlock::onContactEnd(const eng::Contact& c)
{
    if (!isHero(c) || !isPlayer || !isChained)
        return;
    isPlayer = false;
    if (eng::Animator* a = anim.get())
        a->setBool("isPlayer", false);
}

eng::Routine IceBlock::BreakChains()
{
    co_await eng::wait(kHoldToBreak);
    // With the hero off the block when the wait ends, the chains hold; a later landing starts a
    // new wait.
    if (!isPlayer)
        co_return;
    if (AudioManager* a = audio.get())
        a->Play("CVGlassBroke");
    // Cleared by hand: once `isChained` is false, onContactEnd returns early and would leave the
    // animator's bool set.
    if (eng::Animator* a = anim.get())
        a->setBool("isPlayer", false);
    isChained = false;
    if (eng::Body2D* body = rb.get()) {
        // Only the fall is left free: no sliding, no turning.
        body->setFreezePositionY(false);
        body->setFreezePositionX(true);
        body->setFreezeRotation(true);
        // Woken after the constraints change, so a resting body takes up its new freedom to fall;
        // the small push then points it down.
        body->wake();
        body->addForce({0, -1});
    }
}

void IceBlock::onTriggerEnter(const eng::Contact& c)
{
    if (!c.otherObject || !c.otherObject->compareTag("FireTrigger"))
        return;
    if (AudioManager* a = audio.get())
        a->Play("PawFall");
    if (eng::Animator* a = cAnim.get())
        a->setTrigger("smallShake");
    startRoutine(Melting());
}

eng::Routine IceBlock::Melting()
{
    if (eng::Animator* a = anim.get())
        a->setTrigger("melting");
    co_await eng::wait(kMeltTime);
    set(prefs(), keys::RezzettaFree, 1);
    earnAchievement(scene(), 5, Achievement.get());
    if (eng::Object* companion = Rezetta.get())
        companion->setActive(true);
    // Comes last: the steps above still work through this component and its object.
    object().setActive(false);
}

} // namespace game
